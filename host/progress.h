#pragma once

// Progress of a long run on standard error, one line rewritten in place, only when standard error
// is a terminal: nothing in a log or a pipe. Short runs show nothing.

#include <chrono>
#include <string>

namespace vettra::host {

class TProgress {
 public:
  explicit TProgress(bool enabled);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // Shows `text` once the run has lasted a moment, at most a few times a second; `now` shows it
  // at once (a step known to take long follows).
  void Show(const std::string& text, bool now = false);
  // Takes the line away, before the report or a message.
  void Clear();
  // The progress line of the run, if one is shown, taken away (for messages).
  static void ClearShown();

 private:
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace vettra::host
