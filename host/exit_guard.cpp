#include "host/exit_guard.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "base/norlith_error.h"
#include "platform/files.h"

namespace vettra::host {

namespace {

std::function<int()>* guardEnd = nullptr;

void EndInsteadOfExit() {
  if (!guardEnd) return;
  const int status = (*guardEnd)();
  std::cerr.flush();
  std::fflush(stderr);
  platform::RemoveRegisteredTemporaryFiles();
  // The exit handlers after this one would tear down what the interrupted call still uses.
  _exit(status);
}

}  // namespace

TExitGuard::TExitGuard(std::function<int()> aEnd) {
  static const bool registered = std::atexit(&EndInsteadOfExit) == 0;
  if (!registered) throw ENorlith("cannot watch for the window system ending the run");
  guardEnd = new std::function<int()>(std::move(aEnd));
}

TExitGuard::~TExitGuard() {
  delete guardEnd;
  guardEnd = nullptr;
}

}  // namespace vettra::host
