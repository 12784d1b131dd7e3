#pragma once

// The user's addendums: named word files in one folder, listed with their active flags in the
// folder's list file. The folder itself is remembered in the settings store.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vettra {

class TNxAddendumFilesList;

// One addendum: its name, its active flag and the lines of its word file.
class TNxAddendumFile {
 public:
  // The two comment lines that open every new or empty addendum file.
  static constexpr std::u16string_view kHeaderLine1 =
      u"# Addendum file for Norlith Vettra Spell Checker";
  static constexpr std::u16string_view kHeaderLine2 = u"#";

  // Reads the file at once (Refresh); errors reading an existing file reach the caller.
  TNxAddendumFile(TNxAddendumFilesList& aParent, std::u16string aName);
  TNxAddendumFile(const TNxAddendumFile&) = delete;
  TNxAddendumFile& operator=(const TNxAddendumFile&) = delete;

  const std::u16string& Name() const { return FName; }
  bool IsActive() const { return FIsActive; }
  void SetIsActive(bool aValue) { FIsActive = aValue; }
  bool IsDirty() const { return FIsDirty; }
  void SetIsDirty(bool aValue) { FIsDirty = aValue; }
  // The lines of the file, comment lines included, in file order.
  const std::vector<std::u16string>& Entries() const { return FEntries; }
  // Modification stamp of the file when it was last read; -1 when there was none.
  int64_t TimeStamp() const { return FTimeStamp; }

  // Folder, base name, name and ".txt". Replaces the characters a file name cannot hold in the
  // name itself, so Name() shows the replacement too. Empty while the list has no folder.
  std::u16string GetFileName();
  std::u16string FileName() { return GetFileName(); }

  // Re-reads the file when its modification stamp changed since the last read.
  void Refresh();
  // Writes the lines when dirty (UTF-8 with BOM, CR LF after every line); errors reach the caller.
  void SaveToDisk();
  // Appends the word unless a line equals it exactly.
  void Add(std::u16string_view aWord);

 private:
  std::u16string FName;
  bool FIsActive = true;
  bool FIsDirty = false;
  std::vector<std::u16string> FEntries;
  TNxAddendumFilesList& FParent;
  int64_t FTimeStamp = -1;
};

// The addendums of one folder, in the order of the list file followed by those added later.
class TNxAddendumFilesList {
 public:
  // Settings key and value that remember the addendum folder.
  static constexpr std::u16string_view kSettingsKey = u"Software\\Norlith\\Vettra\\Speller";
  static constexpr std::u16string_view kSettingsValue = u"AddendumsDir";
  static constexpr std::u16string_view kListFileSuffix = u"addendums.cfg";

  // Takes the folder from the settings store; loads no file. A stored value of another type
  // than text raises the store's type error.
  explicit TNxAddendumFilesList(std::u16string aBaseName);
  TNxAddendumFilesList(const TNxAddendumFilesList&) = delete;
  TNxAddendumFilesList& operator=(const TNxAddendumFilesList&) = delete;
  ~TNxAddendumFilesList();

  const std::u16string& BaseName() const { return FBaseName; }
  void SetBaseName(std::u16string aValue) { FBaseName = std::move(aValue); }
  const std::u16string& BaseDir() const { return FBaseDir; }
  // Stores the folder as given, remembers it in the settings store and loads its list.
  void SetBaseDir(const std::u16string& aValue);

  // The folder with exactly one trailing delimiter; empty when no folder is set.
  std::u16string FolderWithDelimiter() const;
  // The list file of the folder; empty when no folder is set.
  std::u16string ListFileName() const;

  // The list in the text form of the list file: flag character, name, CR LF per addendum.
  // Reading it back also takes LF line ends and a last line without its line end.
  std::u16string AsBuffer() const;
  void SetAsBuffer(std::u16string_view aValue);

  // The addendum of that name (as FindAddendum compares), created and appended when missing.
  TNxAddendumFile& AddAddendum(const std::u16string& aName);
  // Deletes the addendum's file (a failure is ignored) and drops it; the list file is not written.
  void DeleteAddendum(const std::u16string& aName);
  // First addendum whose name matches, ASCII letters compared without case; null when none.
  TNxAddendumFile* FindAddendum(std::u16string_view aName) const;
  int32_t AddendumCount() const { return static_cast<int32_t>(FList.size()); }
  TNxAddendumFile* GetAddendum(int32_t aIndex) const;
  void Clear();
  void Refresh();

  // Reads the folder's list file (UTF-16 LE, or UTF-8 with or without a byte-order mark); a
  // missing or unreadable file gives an empty list.
  void LoadFromDisk();
  // Writes the list file (errors swallowed), then every dirty addendum (errors reach the caller).
  // Without a folder nothing at all is written. The list file is left as it is when it could
  // not be read, or when the list holds fewer names than were read from it and the
  // missing ones were not deleted.
  void SaveToDisk();

 private:
  std::vector<std::unique_ptr<TNxAddendumFile>> FList;
  // The addendums by their names with ASCII letters in lower case, as FindAddendum compares.
  std::unordered_map<std::u16string, TNxAddendumFile*> FByName;
  int32_t FNamesRead = 0;         // addendums of the list file at the last read or write
  int32_t FRemovedSinceRead = 0;  // deleted by DeleteAddendum since then
  bool FListReadable = true;
  std::u16string FBaseName;
  std::u16string FBaseDir;
};

}  // namespace vettra
