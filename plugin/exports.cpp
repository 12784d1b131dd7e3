/*
 * Turns the host's plain C calls into calls on the one global declaration and answers neutrally,
 * with null, 0 or an empty text, while there is none. Calls that name a function look it up by
 * number first, and its callbacks then run inside a wrapper that keeps exceptions from the host
 * and counts the calls under way. The two enumeration calls share a cursor kept in the
 * declaration, so the first must run before the next.
 */
#include "plugin/exports.h"

#include <atomic>
#include <exception>
#include <string>

#include "platform/codepage.h"
#include "platform/text.h"
#include "plugin/contained_error.h"
#include "plugin/declare_info.h"

using vettra::TDeclareInfo;
using vettra::TQAPluginFunctionInfo;

namespace {

// Atomic, so that ExportCallRunning can read it from whatever thread ends the process.
std::atomic<int> runningCalls{0};

// No exception may reach the host: whatever a callback lets through is shown and the export
// gives its neutral answer.
template <typename Result, typename Call>
Result Contained(Result neutral, Call call) {
  // Counts by construction and destruction, so a return and an exception both lower the count
  // again. exit() does not unwind the stack: called inside a callback, it leaves the count above
  // zero for the static destructors to see.
  struct TRunning {
    TRunning() { ++runningCalls; }
    ~TRunning() { --runningCalls; }
  } running;
  try {
    return call();
  } catch (const std::exception& error) {
    std::u16string text;
    // The conversion can throw too, and an exception thrown inside a handler would leave this
    // function, hence the fixed text as a fallback.
    try {
      text = vettra::platform::Utf8ToUtf16(error.what());
    } catch (...) {
      text = u"Unexpected error";
    }
    vettra::ShowContainedError(text);
  } catch (...) {
    vettra::ShowContainedError(u"Unexpected error");
  }
  return neutral;
}

const TQAPluginFunctionInfo* FunctionOf(int32_t aFunction) {
  TDeclareInfo* declaration = TDeclareInfo::Global();
  return declaration ? declaration->Function(aFunction) : nullptr;
}

}  // namespace

bool vettra::ExportCallRunning() {
  return runningCalls.load() > 0;
}

extern "C" {

const char* GetFunctionName(int32_t aFunction) {
  const TQAPluginFunctionInfo* function = FunctionOf(aFunction);
  return function ? function->FName.c_str() : "";
}

void* GetNextResult(int32_t aFunction) {
  const TQAPluginFunctionInfo* function = FunctionOf(aFunction);
  if (!function || !function->FGetNextResult) return nullptr;
  return Contained<void*>(nullptr, [&] { return function->FGetNextResult(); });
}

void* GetFirstResult(int32_t aFunction) {
  const TQAPluginFunctionInfo* function = FunctionOf(aFunction);
  if (!function || !function->FGetFirstResult) return nullptr;
  return Contained<void*>(nullptr, [&] { return function->FGetFirstResult(); });
}

void* ProcessSegment(int32_t aFunction, vettra::TQASegmentInfo aSegInfo) {
  const TQAPluginFunctionInfo* function = FunctionOf(aFunction);
  if (!function || !function->FProcessSegment) return nullptr;
  return Contained<void*>(nullptr, [&] { return function->FProcessSegment(aSegInfo); });
}

void ProcessEnd(int32_t aFunction) {
  const TQAPluginFunctionInfo* function = FunctionOf(aFunction);
  if (!function || !function->FProcessEnd) return;
  // The wrapper needs a result type, so a callback without one returns a 0 that nobody reads.
  Contained(0, [&] {
    function->FProcessEnd();
    return 0;
  });
}

void ProcessBegin(int32_t aFunction, void* aParams) {
  const TQAPluginFunctionInfo* function = FunctionOf(aFunction);
  if (!function || !function->FProcessBegin) return;
  Contained(0, [&] {
    function->FProcessBegin(aParams);
    return 0;
  });
}

void SetConfigFile(const char* aFileName) {
  TDeclareInfo* declaration = TDeclareInfo::Global();
  if (!declaration) return;
  Contained(0, [&] {
    // A null name becomes an empty one before the conversion, which runs inside the wrapper so
    // that its errors are contained as well.
    declaration->SetConfigFile(vettra::platform::AnsiToUtf16(aFileName ? aFileName : ""));
    return 0;
  });
}

vettra::TQAPluginDeclareInfo* GetDeclareInfo() {
  TDeclareInfo* declaration = TDeclareInfo::Global();
  return declaration ? declaration->Info() : nullptr;
}

int32_t GetNextFunction() {
  TDeclareInfo* declaration = TDeclareInfo::Global();
  if (!declaration) return 0;
  const int32_t current = declaration->CurrentFunc();
  // With one function, GetFirstFunction sets the cursor to 1, returns 1 and leaves it at 2. The
  // next call finds 2 > 1 and returns 0, the end of the list, without moving the cursor.
  if (current <= 0 || current > declaration->FunctionCount()) return 0;
  declaration->SetCurrentFunc(current + 1);
  return current;
}

int32_t GetFirstFunction() {
  TDeclareInfo* declaration = TDeclareInfo::Global();
  if (!declaration) return 0;
  declaration->SetCurrentFunc(1);
  return GetNextFunction();
}

const char16_t* GetDeclareName() {
  TDeclareInfo* declaration = TDeclareInfo::Global();
  return declaration ? declaration->Name().c_str() : u"";
}

}  // extern "C"
