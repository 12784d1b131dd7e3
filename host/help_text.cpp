/*
 * Builds the closing part of the --help text as a single string. Nearly all of it is fixed
 * wording; only the names of the default exclusions are computed, through
 * DefaultExclusionNameList, so that entry follows the option table by itself. The statuses,
 * variables, paths and examples have to be kept in step by hand with the code they describe.
 */
#include "host/help_text.h"

#include "host/exclusion_names.h"

namespace vettra::host {

std::string HelpFooter() {
  // What is said here of .pot and .txt holds for folders. Named directly, a .txt file is read as
  // TSV, and a .pot file is refused by ReadBilingualFile unless a format is given. Status 2 covers
  // a lost display because Qt would otherwise exit with 1, the status for misspellings. The text
  // ends without a line break.
  return "Folders: a folder stands for the XLIFF (.xlf, .xliff, .sdlxliff, .mqxliff), PO, TMX "
         "and TSV files under it, recursively, in path order; hidden files and folders (.git), "
         "templates (.pot) and .txt files are left out.\n"
         "\n"
         "Exclusions on until the review window's options are saved: " +
         DefaultExclusionNameList() +
         "\n"
         "\n"
         "Exit status:\n"
         "  0  no misspelling\n"
         "  1  misspellings reported\n"
         "  2  an error (a file that cannot be read, a plug-in that cannot be loaded, no display "
         "for the review window or one lost while it is open, a wrong option; nothing reported "
         "when the check itself failed)\n"
         "  3  the review was cancelled (nothing reported)\n"
         "  --exit-zero turns 1 into 0\n"
         "\n"
         "Environment:\n"
         "  VETTRA_QA_REVIEW=batch  review without windows (what --batch sets)\n"
         "  VETTRA_ANSI_CODEPAGE    a Windows code page (such as 1251) for 8-bit texts\n"
         "  NO_COLOR                no colour in the table unless --color always\n"
         "  XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME  where the files below are kept\n"
         "  DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM       the review window's display\n"
         "\n"
         "Files:\n"
         "  $XDG_CACHE_HOME/Vettra/                working mode, exclusion options, sorted words, "
         "window layout\n"
         "  $XDG_CACHE_HOME/vettra/suggestions.cache  remembered suggestions (--no-cache skips "
         "it)\n"
         "  $XDG_CONFIG_HOME/vettra/settings.json  settings, among them the addendum folder "
         "(AddendumsDir)\n"
         "  AddendumsDir/VettraQASpellerH_bg_BG.addendums.cfg  the addendums, and which are "
         "active\n"
         "  the plug-in's folder (../lib/vettra-qa/ when installed)  dictionary, special words, "
         "technical terms, help page\n"
         "\n"
         "Examples:\n"
         "  vettra-qa --batch po/                       check every file under po/\n"
         "  vettra-qa --batch --format gnu po/bg.po     FILE:LINE:COLUMN lines for an editor\n"
         "  vettra-qa --batch --json -o report.json --words words.txt project.xlf\n"
         "  vettra-qa --batch --format-in po - < bg.po  check standard input\n"
         "  vettra-qa bg.po                             review the unknown words in a window "
         "first\n"
         "  man vettra-qa                               the whole manual";
}

}  // namespace vettra::host
