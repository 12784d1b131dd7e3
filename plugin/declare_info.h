#pragma once

// The generic declaration behind the exports: the name and declaration block the host reads,
// and a table of QA functions, each a name and five bound callbacks.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/host_records.h"

namespace vettra {

// Bound callbacks: the routine and the object it belongs to, captured together.
using TProcessBegin = std::function<void(void* aParams)>;
using TProcessEnd = std::function<void()>;
using TProcessSegment = std::function<void*(const TQASegmentInfo& aSegInfo)>;
using TGetFirstResult = std::function<void*()>;
using TGetNextResult = std::function<void*()>;
using TGetFunctionName = std::function<const char*()>;

struct TQAPluginFunctionInfo {
  std::string FName;  // 8-bit, as the host shows it
  TProcessBegin FProcessBegin;
  TProcessEnd FProcessEnd;
  TProcessSegment FProcessSegment;
  TGetFirstResult FGetFirstResult;
  TGetNextResult FGetNextResult;
  TGetFunctionName FGetFunctionName;  // never filled in: GetFunctionName reads FName
};

class TDeclareInfo {
 public:
  // The first declaration created becomes the global one; a later one never replaces it.
  TDeclareInfo(std::u16string_view aName, std::u16string_view aDescription,
               std::u16string_view aKeywords);
  virtual ~TDeclareInfo();
  TDeclareInfo(const TDeclareInfo&) = delete;
  TDeclareInfo& operator=(const TDeclareInfo&) = delete;

  virtual void LoadConfig() {}
  virtual void SaveConfig() {}

  // Appends a function; returns its number (1-based).
  int32_t AddFunction(std::string aName, TProcessBegin aProcessBegin, TProcessEnd aProcessEnd,
                      TProcessSegment aProcessSegment, TGetFirstResult aGetFirstResult,
                      TGetNextResult aGetNextResult);
  // The function with that number, or null when the number is not valid.
  const TQAPluginFunctionInfo* Function(int32_t aNumber) const;
  int32_t FunctionCount() const { return static_cast<int32_t>(FFunctions.size()); }

  const std::u16string& Name() const { return FName; }
  std::u16string_view Description() const { return FInfo.Description; }
  uint16_t Version() const { return FInfo.Version; }
  uint16_t SourceLang() const { return FInfo.SourceLang; }
  uint16_t TargetLang() const { return FInfo.TargetLang; }
  const std::u16string& ConfigFile() const { return FConfigFile; }
  void SetConfigFile(std::u16string aConfigFile) { FConfigFile = std::move(aConfigFile); }

  int32_t CurrentFunc() const { return FCurrentFunc; }
  void SetCurrentFunc(int32_t aValue) { FCurrentFunc = aValue; }
  bool AllowsUnicode() const { return FInfo.AllowsUnicode != 0; }
  void SetAllowsUnicode(bool aValue) { FInfo.AllowsUnicode = aValue ? kQATrue : 0; }
  bool AllowsAnsi() const { return FInfo.AllowsAnsi != 0; }
  void SetAllowsAnsi(bool aValue) { FInfo.AllowsAnsi = aValue ? kQATrue : 0; }

  // The block the host reads in place; its address is stable for the object's life.
  TQAPluginDeclareInfo* Info() { return &FInfo; }

  static TDeclareInfo* Global();
  // Frees the global declaration (library unload) and empties the reference.
  static void FreeGlobal();

 private:
  std::u16string FName;
  TQAPluginDeclareInfo FInfo{};
  std::vector<TQAPluginFunctionInfo> FFunctions;
  int32_t FCurrentFunc = 0;
  std::u16string FConfigFile;
};

// Copies at most 255 units of `text` and always a terminating zero.
void CopyDescription(TQAPluginDescription& target, std::u16string_view text);

}  // namespace vettra
