// The About box's naming rules with the table rows and examples they are built from.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "about/about_rules.h"
#include "about/system_info.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

std::string Utf8(const std::u16string& aText) {
  return platform::Utf16ToUtf8(aText);
}

TEST(AboutRules, TitleDropsTheMakersNameOnlyInFront) {
  // An empty description gives way to the application's name, and the prefix is dropped there too:
  // "Norlith Host" becomes "Host". Case counts, so "norlith checker" stays whole, and with both
  // texts empty the title is empty.
  struct {
    std::u16string description, application;
    const char* title;
  } const rows[] = {
      {u"Norlith Vettra Spell Checker (Bulgarian)", u"host", "Vettra Spell Checker (Bulgarian)"},
      {u"Vettra Spell Checker", u"host", "Vettra Spell Checker"},
      {u"The Norlith Vettra Checker", u"host", "The Norlith Vettra Checker"},
      {u"Norlith", u"host", "Norlith"},  // the prefix is the name and a blank
      {u"norlith checker", u"host", "norlith checker"},
      {u"", u"Norlith Host", "Host"},
      {u"", u"", ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Utf8(AboutTitle(row.description, row.application)), row.title)
        << Utf8(row.description);
}

TEST(AboutRules, VersionLineFromTheProductVersion) {
  TFixedFileInfo info{};
  // Each 32-bit half packs two 16-bit numbers, the first in the high word: (2, 0) and (0, 2) read
  // as "2.0" and "(0.2)".
  info.dwProductVersionMS = (2u << 16) | 0;
  info.dwProductVersionLS = (0u << 16) | 2;
  info.dwFileVersionMS = (9u << 16) | 9;  // the file version is not shown
  EXPECT_EQ(Utf8(VersionLine(&info)), "Version 2.0 Build (0.2)");
  // 65535 is the largest value a 16-bit part can hold. The unsigned suffix matters, as the shifted
  // value does not fit into a signed 32-bit int.
  info.dwProductVersionMS = (65535u << 16) | 12;
  info.dwProductVersionLS = (345u << 16) | 6789;
  EXPECT_EQ(Utf8(VersionLine(&info)), "Version 65535.12 Build (345.6789)");
  // Without a version block the line falls back to version one.
  EXPECT_EQ(Utf8(VersionLine(nullptr)), "Version 1.0 Build (0.0)");
}

TEST(AboutRules, ProcessorText) {
  // The revision's high byte is the model and its low byte the stepping. Below level 5 the model
  // becomes a letter counted from A: 0x0219 has 2 and 0x19, giving "C25". From level 5 on both are
  // written as numbers: 0x3100 has 0x31, giving "Model 49 Stepping 0".
  struct {
    uint32_t level, revision;
    const char* text;
  } const rows[] = {
      {4, 0x0103, "INTEL 80486 B3"},
      {6, 0x0F06, "INTEL Pentium Model 15 Stepping 6"},
      {3, 0x0000, "INTEL 80386 A0"},
      {3, 0x0219, "INTEL 80386 C25"},
      {5, 0x0204, "INTEL Pentium Model 2 Stepping 4"},
      {2, 0x0000, "INTEL Pentium A0"},  // below 5 keeps the letter form
      {23, 0x3100, "INTEL Pentium Model 49 Stepping 0"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Utf8(ProcessorText(row.level, row.revision)), row.text) << row.text;
}

TEST(AboutRules, WindowsVersionTable) {
  using P = TOsPlatform;
  using T = TProductType;
  // Windows 9x has one name whatever the version and type. NT below 5 is "Windows NT", and the 5.x
  // names need no product type. For 6.x the type decides between the workstation and server names,
  // with a domain controller counted as a server; 6.2 shares the name of 6.1 on a workstation.
  // Version 10 gets the bare "Windows".
  struct {
    P platform;
    uint32_t major, minor;
    std::optional<T> type;
    const char* name;
  } const rows[] = {
      {P::Windows9x, 4, 10, std::nullopt, "Windows 95"},
      {P::Windows9x, 6, 1, T::Server, "Windows 95"},
      {P::WindowsNT, 4, 0, std::nullopt, "Windows NT"},
      {P::WindowsNT, 3, 51, T::Workstation, "Windows NT"},
      {P::WindowsNT, 5, 0, std::nullopt, "Windows 2000"},
      {P::WindowsNT, 5, 2, std::nullopt, "Windows 2003"},
      {P::WindowsNT, 5, 1, std::nullopt, "Windows XP"},
      {P::WindowsNT, 6, 0, T::Workstation, "Windows Vista"},
      {P::WindowsNT, 6, 1, T::Workstation, "Windows 7"},
      {P::WindowsNT, 6, 2, T::Workstation, "Windows 7"},
      {P::WindowsNT, 6, 0, T::DomainController, "Windows 2008"},
      {P::WindowsNT, 6, 0, T::Server, "Windows 2008"},
      {P::WindowsNT, 6, 1, T::Server, "Windows 2008 R2"},
      {P::WindowsNT, 6, 1, T::DomainController, "Windows 2008 R2"},
      {P::WindowsNT, 6, 1, std::nullopt, "Windows"},  // the extended query failed
      {P::WindowsNT, 10, 0, T::Workstation, "Windows"},
      {P::Win32s, 3, 1, std::nullopt, "Windows"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Utf8(WindowsVersionName(row.platform, row.major, row.minor, row.type)), row.name)
        << row.major << "." << row.minor;
}

TEST(AboutRules, WindowsVersionLine) {
  // A name that already tells the version is followed directly by the build; "Windows NT" and the
  // bare "Windows" get major and minor in between, as in "Windows NT 4.0 Build 1381".
  EXPECT_EQ(Utf8(WindowsVersionLine(u"Windows 7", 6, 1, 7601, u"Service Pack 1")),
            "Windows 7 Build 7601  Service Pack 1");
  EXPECT_EQ(Utf8(WindowsVersionLine(u"Windows NT", 4, 0, 1381, u"Service Pack 6")),
            "Windows NT 4.0 Build 1381  Service Pack 6");
  // The two blanks before the service pack stay even when its text is empty.
  EXPECT_EQ(Utf8(WindowsVersionLine(u"Windows", 10, 0, 19045, u"")), "Windows 10.0 Build 19045  ");
}

TEST(AboutRules, SystemLineNamesTheKernelAndTheDistribution) {
  // Holds both names, to show that PRETTY_NAME wins over NAME.
  const char* debian =
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nID=debian\n";
  // The build is the release's third number: "6.18.44" gives 44, while "6.8" has none and gives 0,
  // and an empty release gives "0.0 Build 0". The distribution's name may stand in double quotes,
  // single quotes or none; a comment line is passed over and an escaped quote loses its backslash.
  struct {
    const char* kernel;
    const char* release;
    const char* osRelease;
    const char* line;
  } const rows[] = {
      {"Linux", "6.1.0-18-amd64", debian, "Linux 6.1 Build 0  Debian GNU/Linux 12 (bookworm)"},
      {"Linux", "6.18.44", "NAME='Arch Linux'\n", "Linux 6.18 Build 44  Arch Linux"},
      {"Linux", "5.15.0-91-generic", "# comment\nNAME=Ubuntu\n", "Linux 5.15 Build 0  Ubuntu"},
      {"Linux", "6.8", "", "Linux 6.8 Build 0  "},
      {"FreeBSD", "14.0-RELEASE", "PRETTY_NAME=\"A \\\"quoted\\\" name\"",
       "FreeBSD 14.0 Build 0  A \"quoted\" name"},
      {"Linux", "", "", "Linux 0.0 Build 0  "},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Utf8(SystemLine(row.kernel, row.release, row.osRelease)), row.line) << row.release;
}

TEST(AboutRules, ProcessorFromCpuInfo) {
  // The second processor block has another family, 9, so the test fails if a later block
  // overwrites the first one's values.
  const char* intel =
      "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 15\n"
      "model name\t: Intel(R) Core(TM)2 CPU\nstepping\t: 6\n\nprocessor\t: 1\ncpu family\t: 9\n";
  const char* amd =
      "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\nmodel\t\t: 49\n"
      "model name\t: AMD EPYC 7B12 64-Core Processor\nstepping\t: 0\n";
  // Has neither family, model nor stepping, so there is no processor id to build and the parser
  // returns nothing.
  const char* arm = "processor\t: 0\nBogoMIPS\t: 50.00\nCPU part\t: 0xd0c\n";
  std::optional<TProcessorId> id = ParseCpuInfo(intel);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->Level, 6u);
  // Model 15 goes into the high byte and stepping 6 into the low one: 15 * 256 + 6 = 0x0F06, the
  // layout that ProcessorText takes apart.
  EXPECT_EQ(id->Revision, 0x0F06u);
  EXPECT_EQ(Utf8(ProcessorTextFor(*id)), "INTEL Pentium Model 15 Stepping 6");
  id = ParseCpuInfo(amd);
  ASSERT_TRUE(id);
  // For this vendor the model name from the text replaces the "INTEL" wording, with model and
  // stepping added behind it.
  EXPECT_EQ(Utf8(ProcessorTextFor(*id)), "AMD EPYC 7B12 64-Core Processor Model 49 Stepping 0");
  EXPECT_FALSE(ParseCpuInfo(arm));
  EXPECT_FALSE(ParseCpuInfo(""));
}

TEST(AboutRules, MemoryInKilobytesWithThousandsSeparators) {
  // Bytes are divided by 1024 and rounded to the nearest: 8388608 / 1024 = 8192, 1023 rounds up to
  // 1 and 511 down to 0. The rows for 999 and 1000 lie on either side of the first separator, and
  // the last one needs two. The separator is passed in, so a no-break space works like a comma.
  struct {
    uint64_t bytes;
    std::u16string separator;
    const char* text;
  } const rows[] = {
      {8388608, u",", "8,192"},
      {8388608, u"\u00A0", "8\u00A0192"},
      {0, u",", "0"},
      {1023, u",", "1"},  // rounded, not cut
      {511, u",", "0"},
      {1024ull * 999, u",", "999"},
      {1024ull * 1000, u",", "1,000"},
      {68719476736ull, u",", "67,108,864"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Utf8(MemoryKbText(row.bytes, row.separator)), row.text) << row.bytes;
}

TEST(AboutRules, MapSearchJoinsTheAddressLinesWithPlusSigns) {
  // The joined lines take the place of "%s", with each blank turned into a plus sign and one more
  // plus between the two lines.
  EXPECT_EQ(Utf8(MapSearchAddress(u"https://maps.example/?q=%s", u"1 Vitosha Blvd", u"1000 Sofia")),
            "https://maps.example/?q=1+Vitosha+Blvd+1000+Sofia");
  // The joining plus is written even when the second line is empty, and the text after "%s" is
  // kept.
  EXPECT_EQ(Utf8(MapSearchAddress(u"https://maps.example/%s/view", u"A", u"")),
            "https://maps.example/A+/view");
  // An address without "%s" has no place for the search and comes back unchanged.
  EXPECT_EQ(Utf8(MapSearchAddress(u"no place", u"A", u"B")), "no place");
}

TEST(SystemInfo, FirstProgramFoundOnThePathInListOrder) {
  testing::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.Path() / "a");
  fs::create_directories(dir.Path() / "b");
  testing::WriteFileBytes(dir.Path() / "a" / "kinfocenter", "#!/bin/sh\n");
  testing::WriteFileBytes(dir.Path() / "b" / "gnome-system-monitor", "#!/bin/sh\n");
  // Keeps its plain file permissions, unlike the two programs below, so the search has to pass
  // over it although the name matches.
  testing::WriteFileBytes(dir.Path() / "a" / "hardinfo", "not executable");
  fs::permissions(dir.Path() / "a" / "kinfocenter", fs::perms::owner_all);
  fs::permissions(dir.Path() / "b" / "gnome-system-monitor", fs::perms::owner_all);
  fs::create_directories(dir.Path() / "b" / "hardinfo2");  // a folder is no program
  // The doubled colon makes an empty entry between the folders; the search must still get to the
  // second one.
  const std::string path = (dir.Path() / "a").string() + "::" + (dir.Path() / "b").string();
  const std::string_view list[] = {"hardinfo2", "hardinfo", "gnome-system-monitor", "kinfocenter"};
  // The order of the list counts before the order of the folders: "kinfocenter" lies in the first
  // folder but comes later in the list. "hardinfo2" and "hardinfo" are passed over as a folder and
  // a file that cannot be run.
  EXPECT_EQ(platform::FindProgramOnPath(list, path), dir.Path() / "b" / "gnome-system-monitor");
  const std::string_view later[] = {"hardinfo", "kinfocenter", "gnome-system-monitor"};
  // The same folders with the two programs swapped in the list give the other result.
  EXPECT_EQ(platform::FindProgramOnPath(later, path), dir.Path() / "a" / "kinfocenter");
  const std::string_view none[] = {"hardinfo"};
  // Nothing usable found gives an empty path, as does an empty PATH.
  EXPECT_EQ(platform::FindProgramOnPath(none, path), fs::path());
  EXPECT_EQ(platform::FindProgramOnPath(list, ""), fs::path());
}

}  // namespace
}  // namespace vettra
