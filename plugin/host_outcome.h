#pragma once

// What a run came to, told to a host that asked for it (kOutcomeChannelVariable), so that a
// failed or cancelled run is never taken for one that found nothing.

#include <cstdint>

namespace vettra {

enum class TRunOutcome { Cancelled, Failed };

// From now until the scope ends, every error message shown is also told to the host.
class TRelayErrorsToHost {
 public:
  TRelayErrorsToHost();
  ~TRelayErrorsToHost();
  TRelayErrorsToHost(const TRelayErrorsToHost&) = delete;
  TRelayErrorsToHost& operator=(const TRelayErrorsToHost&) = delete;
};

// A run that gives no result because it was cancelled or failed. Nothing when no host asked.
void TellHostOutcome(TRunOutcome aOutcome) noexcept;
// After OK in Real Misspellings mode: aCount unknown words were left on the left, unreported.
void TellHostUnreviewed(int32_t aCount) noexcept;

// The file descriptor that the environment variable names for a channel to the host; -1 when
// it names none that a host could have given (0 to 2 are the standard streams).
int HostChannelFd(const char* aVariable) noexcept;

}  // namespace vettra
