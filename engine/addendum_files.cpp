#include "engine/addendum_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/norlith_error.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace vettra {

namespace {

constexpr char16_t kDelimiter = u'/';

// Characters a file name cannot hold on the systems the addendum folder may be shared with.
// Control characters can only come from a damaged list file; they are replaced as well, so that
// a U+0000 never cuts the path short and no control character reaches a file name.
bool IsForbiddenInFileName(char16_t c) {
  switch (c) {
    case u'"':
    case u'*':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'|':
      return true;
    default:
      return c < 0x20 || (c >= 0x7F && c <= 0x9F);
  }
}

// The name as GetFileName stores it: the characters a file name cannot hold become '_', and an
// unpaired surrogate becomes U+FFFD, which the conversion to a path would put there anyway; so
// every name shows exactly the file it stands for.
std::u16string FileNameSafe(std::u16string name) {
  std::replace_if(name.begin(), name.end(), IsForbiddenInFileName, u'_');
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] <= 0xDFFF)
      ++i;
    else if (c >= 0xD800 && c <= 0xDFFF)
      name[i] = u'\xFFFD';
  }
  return name;
}

// Lines end with CR LF, LF or CR; a line end after the last line adds no empty line.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Modification stamp in the file system's own resolution; -1 when there is no such file.
int64_t FileStamp(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return -1;
  return static_cast<int64_t>(time.time_since_epoch().count());
}

// The list file as this system writes it is UTF-16 LE without a mark; lists written elsewhere
// may carry a mark, or be UTF-8 (or 8-bit text) without one. Every UTF-16 line holds an ASCII
// flag, so only UTF-16 holds zero bytes.
std::u16string DecodeListFile(std::string_view bytes) {
  const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                      bytes.starts_with("\xFE\xFF");
  if (!marked && bytes.find('\0') != std::string_view::npos) return platform::DecodeUtf16Le(bytes);
  if (!marked && platform::IsWellFormedUtf8(bytes)) return platform::Utf8ToUtf16(bytes);
  return platform::DecodeByByteOrderMark(bytes);
}

platform::SettingsStore UserSettings() {
  return platform::SettingsStore(platform::SettingsHive::CurrentUser);
}

// The key under which names compare as FindAddendum compares them: ASCII letters without case.
std::u16string AsciiLowerName(std::u16string_view aName) {
  std::u16string key(aName);
  for (char16_t& c : key)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return key;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TNxAddendumFile::TNxAddendumFile(TNxAddendumFilesList& aParent, std::u16string aName)
    : FName(std::move(aName)), FParent(aParent) {
  Refresh();
}

std::u16string TNxAddendumFile::GetFileName() {
  FName = FileNameSafe(std::move(FName));
  const std::u16string folder = FParent.FolderWithDelimiter();
  // Without a folder there is no place for the file; never fall back to the root folder.
  if (folder.empty()) return {};
  return folder + FParent.BaseName() + FName + u".txt";
}

void TNxAddendumFile::Refresh() {
  const std::u16string fileName = GetFileName();
  const std::filesystem::path path = platform::ToPath(fileName);
  const int64_t stamp = fileName.empty() ? -1 : FileStamp(path);
  if (FTimeStamp == -1 || FTimeStamp != stamp) {
    if (stamp != -1)
      FEntries = SplitLines(platform::DecodeByByteOrderMark(platform::ReadWholeFile(path)));
    else
      FEntries.clear();
    if (FEntries.empty()) {
      FEntries.emplace_back(kHeaderLine1);
      FEntries.emplace_back(kHeaderLine2);
    }
    FTimeStamp = stamp;
  }
}

void TNxAddendumFile::SaveToDisk() {
  if (!FIsDirty) return;
  const std::u16string fileName = GetFileName();
  if (fileName.empty()) throw ENorlith("No addendum folder is set.");
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::u16string& line : FEntries) {
    bytes += platform::Utf16ToUtf8(line);
    bytes += "\r\n";
  }
  platform::WriteFileAtomically(platform::ToPath(fileName), bytes);
  FIsDirty = false;
}

void TNxAddendumFile::Add(std::u16string_view aWord) {
  if (std::find(FEntries.begin(), FEntries.end(), aWord) != FEntries.end()) return;
  FEntries.emplace_back(aWord);
  FIsDirty = true;
}

// ---------------------------------------------------------------------------------------------

TNxAddendumFilesList::TNxAddendumFilesList(std::u16string aBaseName)
    : FBaseName(std::move(aBaseName)) {
  // A value of another type raises the store's type error, which is meant to reach the creator.
  std::u16string folder =
      UserSettings().ReadString(kSettingsKey, kSettingsValue).value_or(std::u16string());
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(platform::ToPath(folder), ec)) {
    if (folder.back() != kDelimiter) folder.push_back(kDelimiter);
    FBaseDir = std::move(folder);
  }
}

TNxAddendumFilesList::~TNxAddendumFilesList() = default;

std::u16string TNxAddendumFilesList::FolderWithDelimiter() const {
  if (FBaseDir.empty()) return {};
  if (FBaseDir.back() == kDelimiter) return FBaseDir;
  return FBaseDir + kDelimiter;
}

std::u16string TNxAddendumFilesList::ListFileName() const {
  const std::u16string folder = FolderWithDelimiter();
  if (folder.empty()) return {};
  return folder + FBaseName + std::u16string(kListFileSuffix);
}

void TNxAddendumFilesList::SetBaseDir(const std::u16string& aValue) {
  if (aValue == FBaseDir) return;
  FBaseDir = aValue;
  try {
    UserSettings().WriteString(kSettingsKey, kSettingsValue, aValue);
  } catch (const ENorlith&) {
    // An unwritable store only means the folder is not remembered for the next session.
  }
  Clear();
  LoadFromDisk();
}

std::u16string TNxAddendumFilesList::AsBuffer() const {
  std::u16string text;
  for (const auto& addendum : FList) {
    text += addendum->IsActive() ? u'1' : u'0';
    text += addendum->Name();
    text += u"\r\n";
  }
  return text;
}

void TNxAddendumFilesList::SetAsBuffer(std::u16string_view aValue) {
  Clear();
  std::string unreadable;
  // Lines end with CR LF or LF (list files written elsewhere); a last line without its end is
  // still a line.
  while (!aValue.empty()) {
    const size_t lf = aValue.find(u'\n');
    std::u16string_view line = aValue.substr(0, lf);
    aValue.remove_prefix(lf == std::u16string_view::npos ? aValue.size() : lf + 1);
    if (lf != std::u16string_view::npos && !line.empty() && line.back() == u'\r')
      line.remove_suffix(1);
    const bool active = !line.empty() && line[0] == u'1';
    const std::u16string name(line.empty() ? line : line.substr(1));
    // One word file that cannot be read must not keep the addendums after it from applying.
    try {
      AddAddendum(name).SetIsActive(active);
    } catch (const std::exception& error) {
      if (!unreadable.empty()) unreadable += "; ";
      unreadable += platform::Utf16ToUtf8(name) + " (" + error.what() + ")";
    }
  }
  if (!unreadable.empty()) throw ENorlith("The addendum files cannot be read: " + unreadable);
}

TNxAddendumFile& TNxAddendumFilesList::AddAddendum(const std::u16string& aName) {
  if (TNxAddendumFile* existing = FindAddendum(aName)) return *existing;
  // The new addendum's name would be stored as its safe form; an addendum of that name would
  // share its file, and saving both would lose the words of one.
  if (TNxAddendumFile* existing = FindAddendum(FileNameSafe(aName))) return *existing;
  FList.push_back(std::make_unique<TNxAddendumFile>(*this, aName));
  // Keyed by the name it keeps, its safe form.
  FByName.emplace(AsciiLowerName(FList.back()->Name()), FList.back().get());
  return *FList.back();
}

void TNxAddendumFilesList::DeleteAddendum(const std::u16string& aName) {
  for (auto it = FList.begin(); it != FList.end(); ++it) {
    if (!platform::EqualsIgnoringAsciiCase((*it)->Name(), aName)) continue;
    const std::u16string fileName = (*it)->GetFileName();
    if (!fileName.empty()) {
      std::error_code ec;
      std::filesystem::remove(platform::ToPath(fileName), ec);
    }
    FByName.erase(AsciiLowerName((*it)->Name()));
    FList.erase(it);
    ++FRemovedSinceRead;
    return;
  }
}

TNxAddendumFile* TNxAddendumFilesList::FindAddendum(std::u16string_view aName) const {
  const auto found = FByName.find(AsciiLowerName(aName));
  return found == FByName.end() ? nullptr : found->second;
}

TNxAddendumFile* TNxAddendumFilesList::GetAddendum(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= AddendumCount()) return nullptr;
  return FList[static_cast<size_t>(aIndex)].get();
}

void TNxAddendumFilesList::Clear() {
  FByName.clear();
  FList.clear();
}

void TNxAddendumFilesList::Refresh() {
  for (const auto& addendum : FList) addendum->Refresh();
}

void TNxAddendumFilesList::LoadFromDisk() {
  std::u16string text;
  bool readable = true;
  const std::u16string listFile = ListFileName();
  if (!listFile.empty()) {
    const std::filesystem::path path = platform::ToPath(listFile);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      try {
        text = DecodeListFile(platform::ReadWholeFile(path));
      } catch (const std::exception&) {
        text.clear();  // an unreadable list counts as an empty one
        readable = false;
      }
    }
  }
  FRemovedSinceRead = 0;
  try {
    SetAsBuffer(text);
  } catch (...) {
    // The names left out would be lost from the list file if it were written.
    FNamesRead = AddendumCount();
    FListReadable = false;
    throw;
  }
  FNamesRead = AddendumCount();
  FListReadable = readable;
}

void TNxAddendumFilesList::SaveToDisk() {
  const std::u16string listFile = ListFileName();
  if (listFile.empty()) return;
  // A list that lost names nobody removed (or a file that could not be read) would
  // overwrite the user's list with less than it holds; the old file stays then.
  const bool complete = FListReadable && AddendumCount() + FRemovedSinceRead >= FNamesRead;
  try {
    if (complete) {
      platform::WriteFileAtomically(platform::ToPath(listFile),
                                    platform::EncodeUtf16Le(AsBuffer()));
      FNamesRead = AddendumCount();
      FRemovedSinceRead = 0;
    }
  } catch (const std::exception&) {
    // An unwritable list file keeps its old contents; the word files below still get written.
  }
  for (const auto& addendum : FList)
    if (addendum->IsDirty()) addendum->SaveToDisk();
}

}  // namespace vettra
