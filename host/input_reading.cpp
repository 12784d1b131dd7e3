/*
 * Fills one TReadResult from the input files. A lone file is read straight into aInput; several
 * are each read into a TFileRead of their own, then merged by a second callback in file order.
 * Errors and warnings are passed on from that callback, so they keep the same order.
 */
#include "host/input_reading.h"

#include "base/parallel.h"
#include "host/input_error.h"

namespace vettra::host {

namespace {

// With Error set, Result may be half filled and is not merged.
struct TFileRead {
  TReadResult Result;
  std::optional<std::string> Error;
};

}  // namespace

bool ReadInputFiles(const std::vector<std::string>& aPaths, const std::vector<std::string>& aNames,
                    std::optional<TInputFormat> aFormat, const TReadOptions& aOptions,
                    TReadResult& aInput, const std::function<void(const std::string&)>& aComplain) {
  if (aPaths.size() == 1) {
    // Read in place: a large file is not copied again.
    try {
      ReadBilingualFile(aPaths[0], aFormat, aOptions, 0, aInput, aNames[0]);
    } catch (const EInputError& error) {
      // Drops what was read before the failure.
      aInput = TReadResult{};
      aComplain(error.what());
      return true;
    }
    for (const std::string& warning : aInput.Warnings) aComplain("warning: " + warning);
    return false;
  }
  bool failed = false;
  // A file a batch: the readers keep nothing between files (gettext's, which does, takes one
  // file at a time itself).
  InOrderBatches(
      aPaths.size(), 1,
      [&](size_t aFile, size_t) {
        TFileRead read;
        try {
          ReadBilingualFile(aPaths[aFile], aFormat, aOptions, static_cast<uint32_t>(aFile),
                            read.Result, aNames[aFile]);
        } catch (const EInputError& error) {
          // Held for the merge step, since reads side by side may fail in another order.
          read.Error = error.what();
        }
        return read;
      },
      [&](TFileRead&& aRead) {
        if (aRead.Error) {
          aComplain(*aRead.Error);
          failed = true;
          return;
        }
        TReadResult& one = aRead.Result;
        for (TSuppression suppression : one.Suppressions) {
          // Segment counts within its own file: with 5 segments already merged, 2 becomes 7. This
          // must precede the Append below, or the offset would include this file's segments.
          suppression.Segment += aInput.Segments.size();
          aInput.Suppressions.push_back(std::move(suppression));
        }
        aInput.Segments.Append(std::move(one.Segments));
        aInput.Skipped += one.Skipped;
        aInput.SkippedFuzzy += one.SkippedFuzzy;
        aInput.NotTranslated += one.NotTranslated;
        for (const std::string& warning : one.Warnings) aComplain("warning: " + warning);
      });
  return failed;
}

}  // namespace vettra::host
