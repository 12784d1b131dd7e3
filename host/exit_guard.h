#pragma once

// Qt's X11 platform ends the process with exit(1) from inside the review window's loop when the
// display's connection breaks. That status would read as "misspellings found", and the exit
// handlers would run under the plug-in's call still on the stack. While a guard lives, an exit
// instead says why on standard error, removes the temporary files and ends the process at once
// with the guard's status.

#include <functional>

namespace vettra::host {

class TExitGuard {
 public:
  // aEnd writes the message and returns the status; it runs inside exit().
  explicit TExitGuard(std::function<int()> aEnd);
  ~TExitGuard();
  TExitGuard(const TExitGuard&) = delete;
  TExitGuard& operator=(const TExitGuard&) = delete;
};

}  // namespace vettra::host
