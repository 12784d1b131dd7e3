/*
 * Fills the declaration block the host reads, keeps the table of QA functions and holds the one
 * global declaration. The constructor registers the first object, and FreeGlobal deletes it, so
 * that object must come from new.
 */
#include "plugin/declare_info.h"

#include <algorithm>
#include <cstdlib>

#include "platform/folders.h"
#include "platform/text.h"

namespace vettra {

namespace {
TDeclareInfo* globalDeclaration = nullptr;

// The stand-in for expanding "%username%" into a buffer of 200 units: the reference stays as it
// is when there is no login name.
std::u16string ExpandedUserName() {
  std::string login = platform::LoginName();
  if (login.empty()) return u"%username%";
  std::u16string name = platform::Utf8ToUtf16(login);
  // 199 units and the terminating zero fill the 200.
  if (name.size() > 199) name.resize(199);
  return name;
}
}  // namespace

void CopyDescription(TQAPluginDescription& target, std::u16string_view text) {
  const size_t count = std::min<size_t>(text.size(), 255);
  std::copy_n(text.data(), count, target);
  // Clears the whole tail, not just one unit: a text of 5 leaves units 5 to 255 zero. With at most
  // 255 copied, one zero always remains.
  std::fill(target + count, target + 256, u'\0');
}

TDeclareInfo::TDeclareInfo(std::u16string_view aName, std::u16string_view aDescription,
                           std::u16string_view aKeywords)
    : FName(aName) {
  if (!globalDeclaration) globalDeclaration = this;
  FFunctions.clear();
  FInfo.AllowsUnicode = 0;
  FInfo.AllowsAnsi = 0;
  CopyDescription(FInfo.Description, aDescription);
  CopyDescription(FInfo.Keywords, aKeywords);
  FConfigFile = u"VettraPlugin." + FName + u"." + ExpandedUserName() + u".xml";
}

// The global reference is left alone on purpose: FreeGlobal owns that.
TDeclareInfo::~TDeclareInfo() = default;

int32_t TDeclareInfo::AddFunction(std::string aName, TProcessBegin aProcessBegin,
                                  TProcessEnd aProcessEnd, TProcessSegment aProcessSegment,
                                  TGetFirstResult aGetFirstResult, TGetNextResult aGetNextResult) {
  FFunctions.push_back(TQAPluginFunctionInfo{
      std::move(aName), std::move(aProcessBegin), std::move(aProcessEnd),
      std::move(aProcessSegment), std::move(aGetFirstResult), std::move(aGetNextResult), nullptr});
  return FunctionCount();
}

const TQAPluginFunctionInfo* TDeclareInfo::Function(int32_t aNumber) const {
  if (aNumber < 1 || aNumber > FunctionCount()) return nullptr;
  // Numbers start at 1, the vector at 0. The pointer goes into the vector, so a later AddFunction
  // may invalidate it.
  return &FFunctions[aNumber - 1];
}

TDeclareInfo* TDeclareInfo::Global() {
  return globalDeclaration;
}

void TDeclareInfo::FreeGlobal() {
  TDeclareInfo* declaration = globalDeclaration;
  // Emptied before the delete, so Global never returns an object being destroyed, and a second
  // call deletes null, which does nothing.
  globalDeclaration = nullptr;
  delete declaration;
}

}  // namespace vettra
