#pragma once

// The input files of a run read into one set of segments, in file order. Several files are read
// side by side.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/input.h"

namespace vettra::host {

// Reads aPaths (named aNames in messages) as ReadBilingualFile does, the i-th with file index i.
// A file that cannot be read, or fails half-way, adds nothing; its error goes to aComplain, as do
// the warnings of the others ("warning: ..."), in file order. Answers whether a file failed.
bool ReadInputFiles(const std::vector<std::string>& aPaths, const std::vector<std::string>& aNames,
                    std::optional<TInputFormat> aFormat, const TReadOptions& aOptions,
                    TReadResult& aInput, const std::function<void(const std::string&)>& aComplain);

}  // namespace vettra::host
