#pragma once

// The built plug-in loaded at run time and driven through its exports in the host's order, as
// the QA host drives it. Free of any test framework, so that a host program of the tests can
// use it too.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/library.h"
#include "platform/text.h"
#include "plugin/exports.h"

namespace vettra::testing {

struct HostSegment {
  std::u16string source;
  std::u16string target;
};

class PluginExports {
 public:
  explicit PluginExports(const std::filesystem::path& aLibrary) {
    library_ = platform::DynamicLibrary::Open(aLibrary, error_);
    if (!library_) return;
    auto bind = [this](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library_->Symbol(name));
      if (!slot) error_ += std::string("missing ") + name + "\n";
    };
    bind(getFirstResult, "GetFirstResult");
    bind(getNextResult, "GetNextResult");
    bind(processSegment, "ProcessSegment");
    bind(processEnd, "ProcessEnd");
    bind(processBegin, "ProcessBegin");
    bind(getFirstFunction, "GetFirstFunction");
    if (!error_.empty()) library_.reset();
  }

  bool Loaded() const { return library_ != nullptr; }
  const std::string& Error() const { return error_; }

  int32_t Function() { return getFirstFunction(); }

  void Begin() { processBegin(1, nullptr); }
  // Segment ids are 1, 2, ... in the order given; texts go as UTF-16. Returns how many calls
  // answered with a result (the plug-in never should).
  int SegmentsAnswered(const std::vector<HostSegment>& segments) {
    texts_.clear();
    texts_.reserve(segments.size());
    intptr_t id = 1;
    int answered = 0;
    for (const HostSegment& segment : segments) {
      texts_.push_back(segment);
      TQASegmentInfo info{};
      info.WSource = texts_.back().source.c_str();
      info.WTarget = texts_.back().target.c_str();
      info.SegId = reinterpret_cast<void*>(id++);
      if (processSegment(1, info) != nullptr) ++answered;
    }
    return answered;
  }
  // GetFirstResult, then GetNextResult until null; "text@id" per result.
  std::vector<std::string> Results() {
    std::vector<std::string> results;
    for (void* r = getFirstResult(1); r; r = getNextResult(1)) {
      const auto* result = static_cast<const TQAPluginResult*>(r);
      results.push_back(platform::Utf16ToUtf8(result->Text) + "@" +
                        std::to_string(reinterpret_cast<intptr_t>(result->SegId)));
      if (results.size() > 100000) break;
    }
    return results;
  }
  void End() { processEnd(1); }

  TGetFirstResultExport getFirstResult = nullptr;
  TGetNextResultExport getNextResult = nullptr;
  TProcessSegmentExport processSegment = nullptr;
  TProcessEndExport processEnd = nullptr;
  TProcessBeginExport processBegin = nullptr;
  TGetFirstFunctionExport getFirstFunction = nullptr;

 private:
  std::string error_;
  std::unique_ptr<platform::DynamicLibrary> library_;
  std::vector<HostSegment> texts_;
};

}  // namespace vettra::testing
