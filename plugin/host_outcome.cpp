/*
 * Writes a run's outcome, its error messages and its count of unreviewed words as text lines to a
 * descriptor that the host names in an environment variable. The variable is looked up for each
 * record, and without a usable descriptor the record is dropped silently.
 */
#include "plugin/host_outcome.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/message_boxes.h"
#include "platform/text.h"
#include "plugin/batch_environment.h"

namespace vettra {

namespace {

void WriteRecord(std::string record) noexcept {
  const int fd = HostChannelFd(kOutcomeChannelVariable);
  if (fd < 0) return;
  // One record a line: the line breaks of a message become blanks.
  for (char& c : record)
    if (c == '\n' || c == '\r') c = ' ';
  record += '\n';
  std::string_view rest(record);
  // write() may take only part of the record, so the loop goes on with the rest; an error or a
  // zero count gives the rest up.
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n <= 0) return;
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

void RelayError(const platform::MessageRecord& aMessage) {
  if (aMessage.kind != platform::MessageKind::Error) return;
  try {
    WriteRecord(kOutcomeErrorRecord + platform::Utf16ToUtf8(aMessage.text));
  } catch (...) {
    WriteRecord(std::string(kOutcomeErrorRecord) + "(a message that cannot be converted)");
  }
}

}  // namespace

int HostChannelFd(const char* aVariable) noexcept {
  const char* value = std::getenv(aVariable);
  if (!value || !*value) return -1;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  // The whole value must be a number from 3 to 1048575: "7" gives 7, while "7x", "2" and "1048576"
  // give -1.
  return *end == '\0' && fd > 2 && fd < 1 << 20 ? static_cast<int>(fd) : -1;
}

TRelayErrorsToHost::TRelayErrorsToHost() {
  platform::InstallMessageObserver(&RelayError);
}

TRelayErrorsToHost::~TRelayErrorsToHost() {
  // Clears the observer instead of restoring an earlier one, so two of these objects must not
  // overlap.
  platform::InstallMessageObserver(nullptr);
}

void TellHostOutcome(TRunOutcome aOutcome) noexcept {
  WriteRecord(aOutcome == TRunOutcome::Cancelled ? kOutcomeCancelledRecord : kOutcomeFailedRecord);
}

void TellHostUnreviewed(int32_t aCount) noexcept {
  try {
    WriteRecord(kOutcomeUnreviewedRecord + std::to_string(aCount));
  } catch (...) {
  }
}

}  // namespace vettra
