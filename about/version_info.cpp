/*
 * Finds the version block inside an ELF file on disk and turns parts of it into values.
 * ReadVersionBlock checks the ELF identification, picks the 32-bit or 64-bit layout and has
 * FindSection fetch the bytes of the named section, then cuts them to the size the block's header
 * gives. QueryVersionValue resolves a path against such a block and checks the header again,
 * because its bytes come from the caller. ReadVersionStrings and ReadFixedFileInfo combine the
 * two, and ModuleVersionStrings keeps the first successful result. Failure travels as an empty
 * optional, false or null.
 */
#include "about/version_info.h"

#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <optional>

#include "about/version_block.h"
#include "platform/module.h"
#include "platform/text.h"

namespace vettra {

static_assert(std::endian::native == std::endian::little,
              "the block is read as the little-endian build wrote it");

namespace {

namespace fs = std::filesystem;

// Far above any real block; a larger section is not one of ours.
constexpr uint64_t kMaxBlockSize = 64 * 1024;

// True only when aSize bytes arrived from aOffset. The flags are cleared first because a short
// read sets failbit, and with that set neither seekg nor read would do anything.
bool ReadAt(std::ifstream& aFile, uint64_t aOffset, void* aData, uint64_t aSize) {
  aFile.clear();
  aFile.seekg(static_cast<std::streamoff>(aOffset));
  aFile.read(static_cast<char*>(aData), static_cast<std::streamsize>(aSize));
  return aFile.good() || (aFile.eof() && static_cast<uint64_t>(aFile.gcount()) == aSize);
}

struct TSection {
  uint32_t Name;
  uint32_t Type;
  uint64_t Offset;
  uint64_t Size;
};

// The section headers of one ELF class, read into one form.
template <typename Ehdr, typename Shdr>
std::optional<std::string> FindSection(std::ifstream& aFile, std::string_view aName) {
  Ehdr header;
  if (!ReadAt(aFile, 0, &header, sizeof header)) return std::nullopt;
  // The entry size must match Shdr because readSection steps by sizeof(Shdr): with 64-byte
  // entries, index 3 lies 192 bytes past e_shoff. The name table's index must also fall inside the
  // section table.
  if (header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 ||
      header.e_shstrndx >= header.e_shnum)
    return std::nullopt;
  auto readSection = [&](uint32_t aIndex) -> std::optional<TSection> {
    Shdr raw;
    if (!ReadAt(aFile, header.e_shoff + uint64_t{aIndex} * sizeof(Shdr), &raw, sizeof raw))
      return std::nullopt;
    return TSection{raw.sh_name, raw.sh_type, raw.sh_offset, raw.sh_size};
  };
  std::optional<TSection> names = readSection(header.e_shstrndx);
  // Section names are offsets into this string table, so it is needed before a section can be
  // matched. The cap, 16 times 64 KiB or 1 MiB, bounds the allocation below whatever size the file
  // claims.
  if (!names || names->Type != SHT_STRTAB || names->Size > kMaxBlockSize * 16) return std::nullopt;
  std::string nameTable(names->Size, '\0');
  if (!ReadAt(aFile, names->Offset, nameTable.data(), names->Size)) return std::nullopt;

  // Entry 0 is the reserved null entry of an ELF section table.
  for (uint32_t i = 1; i < header.e_shnum; ++i) {
    std::optional<TSection> section = readSection(i);
    if (!section) return std::nullopt;
    if (section->Type != SHT_PROGBITS || section->Name >= nameTable.size()) continue;
    const char* name = nameTable.c_str() + section->Name;
    // strnlen stops at the end of the table, so a last name without a terminator is not read past
    // it.
    if (std::string_view(name, strnlen(name, nameTable.size() - section->Name)) != aName) continue;
    // The first section with the name decides: when it is too large or unreadable, the search ends
    // instead of trying a later one.
    if (section->Size > kMaxBlockSize) return std::nullopt;
    std::string bytes(section->Size, '\0');
    if (!ReadAt(aFile, section->Offset, bytes.data(), section->Size)) return std::nullopt;
    return bytes;
  }
  return std::nullopt;
}

// Copies the header out with memcpy, as the bytes need not be aligned for the struct. A returned
// Size lies between the header's own size and aBlock.size(); callers rely on both bounds when they
// cut the block.
std::optional<TVersionBlockHeader> BlockHeader(std::string_view aBlock) {
  TVersionBlockHeader header;
  if (aBlock.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, aBlock.data(), sizeof header);
  if (std::memcmp(header.Magic, kVersionBlockMagic, sizeof header.Magic) != 0 ||
      header.Size < sizeof header || header.Size > aBlock.size())
    return std::nullopt;
  return header;
}

char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Removes aPrefix (ASCII case ignored) from the front of aText; false when it is not there.
bool ConsumePrefix(std::u16string_view& aText, std::u16string_view aPrefix) {
  if (aText.size() < aPrefix.size() ||
      !platform::EqualsIgnoringAsciiCase(aText.substr(0, aPrefix.size()), aPrefix))
    return false;
  aText.remove_prefix(aPrefix.size());
  return true;
}

// The value holds the language in its low half, while the path names it first, so the halves are
// swapped: 0x04E40C0A becomes 0x0C0A04E4 and gives "0C0A04E4". Leading zeros stay, as the path
// part is eight digits long.
std::u16string TranslationHex(uint32_t aTranslation) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const uint32_t languageFirst = (aTranslation << 16) | (aTranslation >> 16);
  std::u16string hex(8, u'0');
  for (int i = 0; i < 8; ++i) hex[7 - i] = kDigits[(languageFirst >> (4 * i)) & 0xF];
  return hex;
}

std::string Uint32Bytes(uint32_t aValue) {
  std::string bytes(sizeof aValue, '\0');
  std::memcpy(bytes.data(), &aValue, sizeof aValue);
  return bytes;
}

}  // namespace

std::optional<std::string> ReadVersionBlock(const fs::path& aFileName) {
  std::ifstream file(aFileName, std::ios::binary);
  if (!file) return std::nullopt;
  unsigned char ident[EI_NIDENT] = {};
  // Multi-byte header fields are used as read, without swapping, so big-endian files are turned
  // away here.
  if (!ReadAt(file, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
      ident[EI_DATA] != ELFDATA2LSB)
    return std::nullopt;
  std::optional<std::string> block;
  if (ident[EI_CLASS] == ELFCLASS64)
    block = FindSection<Elf64_Ehdr, Elf64_Shdr>(file, kVersionSectionName);
  else if (ident[EI_CLASS] == ELFCLASS32)
    block = FindSection<Elf32_Ehdr, Elf32_Shdr>(file, kVersionSectionName);
  if (!block) return std::nullopt;
  std::optional<TVersionBlockHeader> header = BlockHeader(*block);
  if (!header) return std::nullopt;
  // The section may be longer than the block. BlockHeader has ruled out a larger Size, so this
  // only shortens.
  block->resize(header->Size);
  return block;
}

std::optional<std::string> QueryVersionValue(std::string_view aBlock, std::u16string_view aPath) {
  std::optional<TVersionBlockHeader> header = BlockHeader(aBlock);
  if (!header) return std::nullopt;
  if (aPath == u"\\") {
    if (header->Fixed.dwSignature != kFixedFileInfoSignature) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(&header->Fixed), sizeof header->Fixed);
  }
  if (platform::EqualsIgnoringAsciiCase(aPath, u"\\VarFileInfo\\Translation"))
    return Uint32Bytes(header->Translation);
  // Strips the path from the left until only the key remains:
  // "\StringFileInfo\0C0A04E4\FileVersion" leaves "FileVersion". A language and code page other
  // than the block's own gives no value.
  if (!ConsumePrefix(aPath, u"\\StringFileInfo\\") ||
      !ConsumePrefix(aPath, TranslationHex(header->Translation)) || !ConsumePrefix(aPath, u"\\"))
    return std::nullopt;

  // The subtraction cannot wrap, because BlockHeader refuses a Size below the header's.
  std::string_view texts =
      aBlock.substr(sizeof(TVersionBlockHeader), header->Size - sizeof(TVersionBlockHeader));
  auto next = [&texts]() -> std::optional<std::string_view> {
    const std::size_t end = texts.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view text = texts.substr(0, end);
    texts.remove_prefix(end + 1);
    return text;
  };
  while (true) {
    std::optional<std::string_view> key = next();
    // The texts are zero-terminated UTF-8 in the order key, value, key, value, and an empty key
    // ends them: "FileVersion", "1.2", "". An empty value is legal and is returned as an empty
    // string, unlike a missing key.
    if (!key || key->empty()) return std::nullopt;
    std::optional<std::string_view> value = next();
    if (!value) return std::nullopt;
    const std::u16string wideKey = platform::Utf8ToUtf16(*key);
    if (std::ranges::equal(wideKey, aPath, {}, AsciiLower, AsciiLower))
      return platform::EncodeUtf16Le(platform::Utf8ToUtf16(*value));
  }
}

bool ReadVersionStrings(const fs::path& aFileName, TVersionStrings& aStrings) {
  // Clears what the caller's object held, so no text of an earlier file survives a failure or a
  // missing key.
  aStrings = TVersionStrings{};
  std::optional<std::string> block = ReadVersionBlock(aFileName);
  if (!block) return false;

  std::u16string prefix = u"\\StringFileInfo\\0C0A04E4\\";
  if (std::optional<std::string> translation =
          QueryVersionValue(*block, u"\\VarFileInfo\\Translation");
      translation && translation->size() >= 4) {
    uint32_t value = 0;
    std::memcpy(&value, translation->data(), sizeof value);
    prefix = u"\\StringFileInfo\\" + TranslationHex(value) + u"\\";
  }
  const std::pair<std::u16string_view, std::u16string TVersionStrings::*> keys[] = {
      {u"CompanyName", &TVersionStrings::CompanyName},
      {u"FileDescription", &TVersionStrings::FileDescription},
      {u"FileVersion", &TVersionStrings::FileVersion},
      {u"InternalName", &TVersionStrings::InternalName},
      {u"LegalCopyright", &TVersionStrings::LegalCopyright},
      {u"OriginalFileName", &TVersionStrings::OriginalFilename},
      {u"ProductName", &TVersionStrings::ProductName},
      {u"ProductVersion", &TVersionStrings::ProductVersion},
      {u"Comments", &TVersionStrings::Comments}};
  for (const auto& [key, field] : keys) {
    std::optional<std::string> value = QueryVersionValue(*block, prefix + std::u16string(key));
    // A key that is absent or empty leaves its field empty and does not make the whole read fail.
    if (value && !value->empty()) aStrings.*field = platform::DecodeUtf16Le(*value);
  }
  if (std::optional<std::string> fixed = QueryVersionValue(*block, u"\\");
      fixed && fixed->size() == sizeof(TFixedFileInfo)) {
    TFixedFileInfo info;
    std::memcpy(&info, fixed->data(), sizeof info);
    // The high half is the major and the low half the minor number: 0x00050002 gives "5.2".
    aStrings.ShortFileVersion =
        platform::Utf8ToUtf16(std::to_string(info.dwFileVersionMS >> 16) + "." +
                              std::to_string(info.dwFileVersionMS & 0xFFFF));
  }
  return true;
}

// aInfo is written only on success; after false it still holds what the caller put there.
bool ReadFixedFileInfo(const fs::path& aFileName, TFixedFileInfo& aInfo) {
  std::optional<std::string> block = ReadVersionBlock(aFileName);
  if (!block) return false;
  std::optional<std::string> fixed = QueryVersionValue(*block, u"\\");
  if (!fixed || fixed->size() != sizeof(TFixedFileInfo)) return false;
  std::memcpy(&aInfo, fixed->data(), sizeof aInfo);
  return true;
}

fs::path OwnModuleFile() {
  return platform::OwnModuleFile();
}

// The pointer refers to the static object, which is not replaced once filled, so callers may keep
// it.
const TVersionStrings* ModuleVersionStrings() {
  static std::optional<TVersionStrings> cached;
  if (!cached) {
    TVersionStrings strings;
    if (ReadVersionStrings(OwnModuleFile(), strings)) cached = std::move(strings);
  }
  return cached ? &*cached : nullptr;
}

}  // namespace vettra
