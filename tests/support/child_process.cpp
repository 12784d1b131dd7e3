/*
 * Forks and executes a program, waits for it and returns its exit code and output. The child
 * writes to files in a temporary folder rather than to pipes, so the parent has nothing to drain
 * while it waits. The parent reads those files once the child has been reaped and before the
 * folder is removed on return.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/support/test_support.h"

namespace vettra::testing {

TChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& unset, const TChildEnv& env,
                   const std::filesystem::path& cwd, std::chrono::milliseconds timeout,
                   const std::filesystem::path& stdoutTo, const std::filesystem::path& stdinFrom) {
  TempDir dir;
  const std::filesystem::path out = dir.Path() / "out";
  const std::filesystem::path err = dir.Path() / "err";
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& name : unset) unsetenv(name.c_str());
    for (const auto& [name, value] : env)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    // 127 is the shell's code for a command that could not be run. _exit skips the exit handlers
    // and stdio buffers inherited from the parent.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    int o = stdoutTo.empty() ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                             : open(stdoutTo.c_str(), O_WRONLY);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    if (!stdinFrom.empty()) dup2(open(stdinFrom.c_str(), O_RDONLY), 0);
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // argv must be complete by now: growing it later could move the strings and leave these
    // pointers dangling.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
  }
  TChildRun run;
  int status = 0;
  if (timeout == std::chrono::milliseconds::zero()) {
    waitpid(pid, &status, 0);
  } else {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        // A killed child stays a zombie until it is reaped; this call also fills status.
        waitpid(pid, &status, 0);
        run.TimedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // A child ended by SIGKILL gives 128 + 9 = 137.
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.Out = stdoutTo.empty() ? ReadFileBytes(out) : std::string();
  run.Err = ReadFileBytes(err);
  return run;
}

}  // namespace vettra::testing
