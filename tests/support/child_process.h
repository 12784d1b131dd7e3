#pragma once

// A program of the build run as a separate process, with its output captured.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vettra::testing {

struct TChildRun {
  int Exit = -1;  // the exit status, or 128 + the signal that ended it
  bool TimedOut = false;
  std::string Out;
  std::string Err;
};

using TChildEnv = std::vector<std::pair<std::string, std::string>>;

// Runs `program` with `args` in `cwd` (unless empty): the variables in `unset` are removed from
// the child's environment, then `env` is set (an empty value unsets). A child still running after
// `timeout` (when given) is killed and reported as timed out. With `stdoutTo` the child's
// standard output goes to that existing file (a device, say) and is not captured; with
// `stdinFrom` its standard input comes from that file.
TChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& unset, const TChildEnv& env,
                   const std::filesystem::path& cwd = {},
                   std::chrono::milliseconds timeout = std::chrono::milliseconds::zero(),
                   const std::filesystem::path& stdoutTo = {},
                   const std::filesystem::path& stdinFrom = {});

}  // namespace vettra::testing
