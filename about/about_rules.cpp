/*
 * Turns raw values about a module, its processor, memory and system into the About box's lines of
 * text. The functions work on their arguments alone and keep no state, so calls need no order. The
 * readers of os-release and cpuinfo text share one line splitter and pick out the keys they want.
 * ParseCpuInfo packs model and stepping into one number, which ProcessorTextFor takes apart again.
 */
#include "about/about_rules.h"

#include <cctype>
#include <cmath>

#include "base/number_format.h"
#include "platform/text.h"

namespace vettra {
namespace {

std::u16string Number(uint64_t aValue) {
  return platform::Utf8ToUtf16(std::to_string(aValue));
}

// The result is a view into aText and lives no longer than that text. The casts matter because
// isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view Trim(std::string_view aText) {
  while (!aText.empty() && std::isspace(static_cast<unsigned char>(aText.front())))
    aText.remove_prefix(1);
  while (!aText.empty() && std::isspace(static_cast<unsigned char>(aText.back())))
    aText.remove_suffix(1);
  return aText;
}

// Calls aLine with every line's key and value, split at the first aSeparator.
template <typename F>
void ForEachKeyValue(std::string_view aText, char aSeparator, F aLine) {
  while (!aText.empty()) {
    const std::size_t end = aText.find('\n');
    std::string_view line = aText.substr(0, end);
    // Cutting the line off first shortens aText on each pass, so the loop also ends when the last
    // line has no newline.
    aText.remove_prefix(end == std::string_view::npos ? aText.size() : end + 1);
    const std::size_t at = line.find(aSeparator);
    // A line without the separator still arrives, as a key with an empty value. A blank line thus
    // has an empty key, which ParseCpuInfo relies on.
    if (at == std::string_view::npos) {
      if (!aLine(Trim(line), std::string_view())) return;
      continue;
    }
    if (!aLine(Trim(line.substr(0, at)), Trim(line.substr(at + 1)))) return;
  }
}

// An os-release value: quotes removed, backslash escapes resolved.
std::string Unquote(std::string_view aValue) {
  // Quotes go only as a matching pair; the size check keeps a lone quote from counting as both
  // ends.
  if (aValue.size() >= 2 && (aValue.front() == '"' || aValue.front() == '\'') &&
      aValue.back() == aValue.front())
    aValue = aValue.substr(1, aValue.size() - 2);
  std::string text;
  for (std::size_t i = 0; i < aValue.size(); ++i) {
    // The character after a backslash is taken as it is; a backslash at the very end has nothing
    // to escape and is kept.
    if (aValue[i] == '\\' && i + 1 < aValue.size()) ++i;
    text += aValue[i];
  }
  return text;
}

std::optional<uint32_t> ParseNumber(std::string_view aText) {
  if (aText.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : aText) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checking after each digit keeps value within 32 bits before the next multiplication, so the
    // 64-bit sum cannot wrap, however long the text.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::u16string AboutTitle(std::u16string_view aFileDescription,
                          std::u16string_view aApplicationTitle) {
  std::u16string_view title = aFileDescription.empty() ? aApplicationTitle : aFileDescription;
  constexpr std::u16string_view kMaker = u"Norlith ";
  // The prefix includes the blank: "Norlith Vettra" becomes "Vettra", while "Norlith" alone stays
  // whole.
  if (title.starts_with(kMaker)) title.remove_prefix(kMaker.size());
  return std::u16string(title);
}

std::u16string VersionLine(const TFixedFileInfo* aInfo) {
  const uint32_t ms = aInfo ? aInfo->dwProductVersionMS : 0x00010000;
  const uint32_t ls = aInfo ? aInfo->dwProductVersionLS : 0;
  return u"Version " + Number(ms >> 16) + u"." + Number(ms & 0xFFFF) + u" Build (" +
         Number(ls >> 16) + u"." + Number(ls & 0xFFFF) + u")";
}

std::u16string ProcessorText(uint32_t aLevel, uint32_t aRevision) {
  std::u16string text = u"INTEL ";
  text += aLevel == 3 ? u"80386" : aLevel == 4 ? u"80486" : u"Pentium";
  const uint32_t high = (aRevision >> 8) & 0xFF;
  const uint32_t low = aRevision & 0xFF;
  // Revision 0x0103 has high byte 1, which gives the letter B, and low byte 3: "B3".
  if (aLevel < 5) return text + u" " + static_cast<char16_t>(high + u'A') + Number(low);
  return text + u" Model " + Number(high) + u" Stepping " + Number(low);
}

std::u16string WindowsVersionName(TOsPlatform aPlatform, uint32_t aMajor, uint32_t aMinor,
                                  std::optional<TProductType> aProductType) {
  if (aPlatform == TOsPlatform::Windows9x) return u"Windows 95";
  if (aPlatform != TOsPlatform::WindowsNT) return u"Windows";
  if (aMajor < 5) return u"Windows NT";
  if (aMajor == 5)
    return aMinor == 0 ? u"Windows 2000" : aMinor == 2 ? u"Windows 2003" : u"Windows XP";
  // Without a product type, version 6 falls through to plain "Windows", and WindowsVersionLine
  // then adds the numbers.
  if (aMajor == 6 && aProductType) {
    if (*aProductType == TProductType::Workstation)
      return aMinor == 0 ? u"Windows Vista" : u"Windows 7";
    return aMinor == 0 ? u"Windows 2008" : u"Windows 2008 R2";
  }
  return u"Windows";
}

std::u16string WindowsVersionLine(std::u16string_view aName, uint32_t aMajor, uint32_t aMinor,
                                  uint32_t aBuild, std::u16string_view aServicePack) {
  std::u16string line(aName);
  if (aName == u"Windows NT" || aName == u"Windows")
    line += u" " + Number(aMajor) + u"." + Number(aMinor);
  return line + u" Build " + Number(aBuild) + u"  " + std::u16string(aServicePack);
}

std::string OsReleaseName(std::string_view aOsReleaseText) {
  std::string pretty, name;
  // The callback never stops early, since the two keys may come in either order; a repeated key's
  // last value wins.
  ForEachKeyValue(aOsReleaseText, '=', [&](std::string_view aKey, std::string_view aValue) {
    if (aKey == "PRETTY_NAME") pretty = Unquote(aValue);
    if (aKey == "NAME") name = Unquote(aValue);
    return true;
  });
  return pretty.empty() ? name : pretty;
}

std::u16string SystemLine(std::string_view aKernelName, std::string_view aKernelRelease,
                          std::string_view aOsReleaseText) {
  uint32_t numbers[3] = {0, 0, 0};
  std::size_t count = 0;
  // Takes up to three runs of digits: "6.1.0-18-amd64" gives 6, 1 and 0, then stops at the dash.
  // Numbers not found stay 0, as does one too large for 32 bits.
  for (std::size_t i = 0; i < aKernelRelease.size() && count < 3;) {
    if (aKernelRelease[i] < '0' || aKernelRelease[i] > '9') {
      // The numbers of the release proper end at its first other mark ("6.1.0-18-amd64").
      if (aKernelRelease[i] != '.') break;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < aKernelRelease.size() && aKernelRelease[end] >= '0' && aKernelRelease[end] <= '9')
      ++end;
    numbers[count++] = ParseNumber(aKernelRelease.substr(i, end - i)).value_or(0);
    i = end;
  }
  std::u16string line = platform::Utf8ToUtf16(aKernelName) + u" " + Number(numbers[0]) + u"." +
                        Number(numbers[1]) + u" Build " + Number(numbers[2]) + u"  ";
  return line + platform::Utf8ToUtf16(OsReleaseName(aOsReleaseText));
}

std::optional<TProcessorId> ParseCpuInfo(std::string_view aCpuInfoText) {
  std::optional<uint32_t> family, model, stepping;
  std::string vendor, modelName;
  ForEachKeyValue(aCpuInfoText, ':', [&](std::string_view aKey, std::string_view aValue) {
    // Blank lines before a family has been read are passed over; the first one after it stops the
    // reading.
    if (aKey.empty()) return !family;  // a blank line ends the first processor
    if (aKey == "cpu family") family = ParseNumber(aValue);
    if (aKey == "model") model = ParseNumber(aValue);
    if (aKey == "stepping") stepping = ParseNumber(aValue);
    if (aKey == "vendor_id") vendor = aValue;
    if (aKey == "model name") modelName = aValue;
    return true;
  });
  if (!family) return std::nullopt;
  // Model 158 and stepping 10 pack to 0x9E0A. The masks keep a larger model or stepping out of the
  // neighbouring bits.
  return TProcessorId{*family, ((model.value_or(0) & 0xFF) << 8) | (stepping.value_or(0) & 0xFF),
                      vendor, modelName};
}

std::u16string ProcessorTextFor(const TProcessorId& aProcessor) {
  if (aProcessor.Vendor.empty() || aProcessor.Vendor == "GenuineIntel" ||
      aProcessor.ModelName.empty())
    return ProcessorText(aProcessor.Level, aProcessor.Revision);
  return platform::Utf8ToUtf16(aProcessor.ModelName) + u" Model " +
         Number((aProcessor.Revision >> 8) & 0xFF) + u" Stepping " +
         Number(aProcessor.Revision & 0xFF);
}

std::u16string MemoryKbText(uint64_t aBytes, std::u16string_view aSeparator) {
  // Rounds to the nearest kilobyte, halves upwards: 1536 bytes become 2.
  const auto kilobytes = static_cast<int64_t>(std::llround(static_cast<double>(aBytes) / 1024.0));
  return FormatThousands(kilobytes, aSeparator);
}

std::u16string MapSearchAddress(std::u16string_view aTemplate, std::u16string_view aAddress1,
                                std::u16string_view aAddress2) {
  std::u16string address = std::u16string(aAddress1) + u" " + std::u16string(aAddress2);
  for (char16_t& c : address)
    if (c == u' ') c = u'+';
  std::u16string result(aTemplate);
  // Only the first "%s" is replaced, and a template without one comes back unchanged.
  if (const std::size_t at = result.find(u"%s"); at != std::u16string::npos)
    result.replace(at, 2, address);
  return result;
}

}  // namespace vettra
