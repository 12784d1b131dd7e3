#pragma once

// The environment through which a host asks for an unattended run and tunes it. Nothing of it is
// saved: the next interactive run sees the user's own settings.

namespace vettra {

// "batch" asks for the review without windows.
inline constexpr char kReviewModeVariable[] = "VETTRA_QA_REVIEW";
inline constexpr char kReviewModeBatch[] = "batch";
// Exclusion options (decimal option bits) turned on, and off, for this run on top of the saved
// ones.
inline constexpr char kExcludeOptionsVariable[] = "VETTRA_QA_EXCLUDE";
inline constexpr char kIncludeOptionsVariable[] = "VETTRA_QA_INCLUDE";
// The access-key markers that the files name, as "index:code" pairs joined by ';': the
// character with that code is the marker of the segments from that index (counted from 0 in
// this run) on, 0 for none.
inline constexpr char kAcceleratorMarkersVariable[] = "VETTRA_QA_ACCELERATORS";
// Word lists of the project, one file name a line, matched as active addendums for this run.
inline constexpr char kProjectWordsVariable[] = "VETTRA_QA_WORDS";
// "0" leaves the user's saved state (mode, options, sorted words) and addendums out of this run,
// so that it gives the same results on every machine.
inline constexpr char kSavedStateVariable[] = "VETTRA_QA_SAVED_STATE";

// A file descriptor (decimal) open for writing, through which the plug-in tells the host what a
// run came to, since no export or record carries it: one line per record, "error TEXT" for each
// error message of a batch run, "outcome cancelled" or "outcome failed" when no result stands.
inline constexpr char kOutcomeChannelVariable[] = "VETTRA_QA_OUTCOME_FD";
inline constexpr char kOutcomeErrorRecord[] = "error ";
inline constexpr char kOutcomeCancelledRecord[] = "outcome cancelled";
inline constexpr char kOutcomeFailedRecord[] = "outcome failed";
// After OK in Real Misspellings mode, which reports only the words moved to the right: how many
// unknown words were left on the left, "unreviewed N".
inline constexpr char kOutcomeUnreviewedRecord[] = "unreviewed ";

// A file descriptor (decimal) open for reading, through which an interactive host tells where
// each segment stands, for the review window: first "F<TAB>name" for each file, then one line
// "S<TAB>file index<TAB>line<TAB>entry id" per segment in the order of ProcessSegment. Names
// and ids escape a backslash, tab, line feed and carriage return as \\, \t, \n and \r.
inline constexpr char kPlacesChannelVariable[] = "VETTRA_QA_PLACES_FD";

// "1": the host needs the memory once the run is over, so an unattended run's ProcessEnd frees
// the checker with its dictionary too (else it stays until the next run, as after any run).
inline constexpr char kFreeCheckerVariable[] = "VETTRA_QA_FREE_CHECKER";

}  // namespace vettra
