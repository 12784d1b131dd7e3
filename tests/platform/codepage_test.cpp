/*
 * Checks conversion between UTF-16 and byte code pages, both for a page given by name and for the
 * process-wide ANSI page chosen from the environment. A test of the ANSI page sets the variables
 * first, then calls ResetAnsiCodePage, then converts, so that the choice is made from its own
 * variables. The setlocale defined here counts the calls that set a locale, and one test compares
 * that count before and after the ANSI page is looked up.
 */
#include "platform/codepage.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>

#include "base/norlith_error.h"
#include "tests/support/test_support.h"

// Every call of setlocale from this program passes here, so that a test can see whether the
// process-wide locale, which belongs to the host and its threads, was touched.
std::atomic<int> localeChanges{0};

extern "C" char* setlocale(int category, const char* locale) noexcept {
  using TSetLocale = char* (*)(int, const char*);
  // RTLD_NEXT looks past this program to the next definition, the one in the C library; an
  // ordinary lookup could find this function again and recurse without end.
  static const auto real = reinterpret_cast<TSetLocale>(::dlsym(RTLD_NEXT, "setlocale"));
  // A null locale only asks for the current name and changes nothing, so it is not counted.
  if (locale) ++localeChanges;
  return real(category, locale);
}

namespace vettra::platform {
namespace {

TEST(CodePageTest, CyrillicInWindows1251BothWays) {
  CodePage cp("windows-1251");
  EXPECT_EQ(cp.FromUtf16(u"Жаба"), "\xC6\xE0\xE1\xE0");
  EXPECT_EQ(cp.ToUtf16("\xC6\xE0\xE1\xE0"), u"Жаба");
}

TEST(CodePageTest, UnmappableCharacterBecomesQuestionMark) {
  CodePage cp("windows-1251");
  EXPECT_EQ(cp.FromUtf16(u"a€ü漢b"), "a\x88??b");  // € is in 1251, ü and 漢 are not
  CodePage koi("KOI8-R");
  // я is 0xD1 in KOI8-R but 0xFF in 1251, so the byte also shows which page was used.
  EXPECT_EQ(koi.FromUtf16(u"яü"), "\xD1?");
}

TEST(CodePageTest, UnknownNameThrows) {
  EXPECT_THROW(CodePage("no-such-page"), ENorlith);
  EXPECT_FALSE(CodePage::Exists("no-such-page"));
}

TEST(CodePageTest, AnsiCodePageFromEnvironment) {
  {
    testing::ScopedEnv cp("VETTRA_ANSI_CODEPAGE", "1251");
    ResetAnsiCodePage();
    EXPECT_EQ(AnsiToUtf16("\xD1\xEE\xF4\xE8\xFF"), u"София");
    EXPECT_EQ(Utf16ToAnsi(u"София"), "\xD1\xEE\xF4\xE8\xFF");
  }
  {
    testing::ScopedEnv cp("VETTRA_ANSI_CODEPAGE", nullptr);
    testing::ScopedEnv lang("LC_ALL", "C.UTF-8");
    ResetAnsiCodePage();
    EXPECT_EQ(AnsiToUtf16("София"), u"София");
  }
  // The scoped variables ended with their blocks, so the page chosen under them must not stay for
  // later tests.
  ResetAnsiCodePage();
}

TEST(CodePageTest, LocaleCodeSetIsReadWithoutTouchingTheProcessLocale) {
  testing::ScopedEnv cp("VETTRA_ANSI_CODEPAGE", nullptr);
  testing::ScopedEnv all("LC_ALL", "C.UTF-8");
  ResetAnsiCodePage();
  // Read after the reset, so that only the lookup of the code page is measured.
  const int before = localeChanges;
  EXPECT_EQ(AnsiCodePage().Name(), "UTF-8");
  EXPECT_EQ(localeChanges, before);
  ResetAnsiCodePage();
}

TEST(CodePageTest, ByteOrderMarkPicksTheEncoding) {
  // Gives the last case a fixed meaning: a lone 0xC6 is not valid UTF-8, but it is Ж in 1251.
  testing::ScopedEnv cp("VETTRA_ANSI_CODEPAGE", "1251");
  ResetAnsiCodePage();
  EXPECT_EQ(DecodeByByteOrderMark("\xEF\xBB\xBF\xD0\x96"), u"Ж");
  // Ж is U+0416, so its bytes are 16 04 in little-endian order and 04 16 in big-endian; the mark
  // itself does not appear in the result.
  EXPECT_EQ(DecodeByByteOrderMark(std::string("\xFF\xFE\x16\x04", 4)), u"Ж");
  EXPECT_EQ(DecodeByByteOrderMark(std::string("\xFE\xFF\x04\x16", 4)), u"Ж");
  EXPECT_EQ(DecodeByByteOrderMark("\xC6"), u"Ж");  // no mark: the ANSI code page
  ResetAnsiCodePage();
}

}  // namespace
}  // namespace vettra::platform
