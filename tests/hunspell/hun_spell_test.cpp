#include "engine/hun_spell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/hun_spell_lib.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/library.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> gEvents;
}

// Called by the fake wrappers for every call they receive.
extern "C" void vettra_fake_wrapper_event(const char* event) {
  gEvents.push_back(event);
}

namespace vettra {
namespace {

using platform::FromPath;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// The fake's calls since the last look, space-separated.
std::string TakeEvents() {
  std::string text;
  for (const std::string& event : gEvents) text += (text.empty() ? "" : " ") + event;
  gEvents.clear();
  return text;
}

std::u16string U16(const fs::path& path) {
  return FromPath(path);
}

// Points the ANSI code page at a Windows code page for the lifetime of the object.
class ScopedAnsiCodePage {
 public:
  explicit ScopedAnsiCodePage(const char* number) : env_("VETTRA_ANSI_CODEPAGE", number) {
    platform::ResetAnsiCodePage();
  }
  ~ScopedAnsiCodePage() { platform::ResetAnsiCodePage(); }

 private:
  testing::ScopedEnv env_;
};

// Sets LC_ALL for the lifetime of the object (the ANSI code page follows the locale's code set).
class ScopedEnvLocale {
 public:
  explicit ScopedEnvLocale(const char* locale) : env_("LC_ALL", locale) {
    platform::ResetAnsiCodePage();
  }
  ~ScopedEnvLocale() { platform::ResetAnsiCodePage(); }

 private:
  testing::ScopedEnv env_;
};

class HunSpellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hun_spell_lib::UnloadHunspellLibrary();
    gEvents.clear();
    fakeDict_ = temp_.Path() / "fake-dict";
    fs::create_directories(fakeDict_);
    testing::WriteFileBytes(fakeDict_ / "bg_BG.aff", "");
    testing::WriteFileBytes(fakeDict_ / "bg_BG.dic", "");
  }
  void TearDown() override { hun_spell_lib::UnloadHunspellLibrary(); }

  // Every message shown so far as "caption: text" lines, errors only; clears the record.
  std::string TakeMessages() {
    std::string text;
    for (const platform::MessageRecord& m : boxes_.shown) {
      text += m.kind == platform::MessageKind::Error ? "" : "(not an error) ";
      text += Utf16ToUtf8(m.caption) + ": " + Utf16ToUtf8(m.text) + "\n";
    }
    boxes_.shown.clear();
    return text;
  }

  static std::u16string RealWrapper() { return U16(testing::BinDir() / "libhunspell.so"); }
  static std::u16string RealDictDir() { return U16(testing::BinDir()); }
  static std::u16string Koi8rDictDir() { return U16(testing::TestDataDir() / "hunspell/koi8r"); }

  platform::ScopedRecordingMessageBoxes boxes_;
  testing::TempDir temp_;
  fs::path fakeDict_;
};

TEST(HunSpellPaths, LibraryPathDotMeansTheModuleFolder) {
  const std::u16string moduleDir = U16(platform::OwnModuleDir()) + u"/";
  THunSpell dict(u"bg_BG", u"", u".");
  EXPECT_EQ(dict.LibPath(), moduleDir + u"libhunspell.so");
  EXPECT_EQ(dict.ActualDictPath(), moduleDir);
  EXPECT_EQ(dict.ActualDicFileName(), moduleDir + u"bg_BG.dic");
  EXPECT_EQ(dict.ActualAffFileName(), moduleDir + u"bg_BG.aff");
  EXPECT_EQ(dict.Status(), THunSpell::stUnloaded);

  THunSpell bare(u"bg_BG", u"", u"");
  EXPECT_EQ(bare.LibPath(), u"");

  // The "." rule looks at the module folder, not at the dictionary folder given.
  THunSpell elsewhere(u"bg_BG", u"/somewhere/else", u".");
  EXPECT_EQ(elsewhere.LibPath(), moduleDir + u"libhunspell.so");
  EXPECT_EQ(elsewhere.ActualDicFileName(), u"/somewhere/else/bg_BG.dic");
}

TEST(HunSpellPaths, DictionaryFolderIsAbsoluteWithOneTrailingDelimiter) {
  const std::u16string cwd = U16(fs::current_path()) + u"/";
  struct {
    const char* name;
    std::u16string dictPath;
    std::u16string expected;
  } const rows[] = {
      {"relative", u"dicts/bg", cwd + u"dicts/bg/"},
      {"relative with delimiter", u"dicts/bg/", cwd + u"dicts/bg/"},
      {"relative with dots", u"./a/../dicts", cwd + u"dicts/"},
      {"absolute", u"/usr/share/hunspell", u"/usr/share/hunspell/"},
      {"absolute with delimiter", u"/usr/share/hunspell/", u"/usr/share/hunspell/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    THunSpell dict(u"bg_BG", row.dictPath, u"");
    EXPECT_EQ(dict.ActualDictPath(), row.expected);
    EXPECT_EQ(dict.ActualAffFileName(), row.expected + u"bg_BG.aff");
  }

  THunSpell noLang(u"", u"/usr/share/hunspell", u"");
  EXPECT_EQ(noLang.ActualDicFileName(), u"");
  EXPECT_EQ(noLang.ActualAffFileName(), u"");
}

TEST(HunSpellCodePages, EncodingNamesIgnoringAsciiCase) {
  struct {
    const char* encoding;
    uint32_t codePage;
  } const rows[] = {
      {"UTF-8", 65001},
      {"utf-8", 65001},
      {"Utf8", 65001},
      {"UTF-7", 65000},
      {"utf7", 65000},
      {"ISO8859-5", 28595},
      {"iso-8859-5", 28595},
      {"ISO-8859-1", 28591},
      {"ISO8859-2", 28592},
      {"ISO-8859-9", 28599},
      {"iso8859-13", 28603},
      {"ISO-8859-15", 28605},
      {"KOI8-R", 20866},
      {"koi8-u", 21866},
      {"microsoft-cp1251", 0},
      {"ISO-8859-10", 0},
      {"", 0},
      {"UTF-8 ", 0},
      {"KOI8R", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.encoding);
    EXPECT_EQ(THunSpell::CodePageOfEncoding(row.encoding), row.codePage);
  }
}

TEST_F(HunSpellTest, RealDictionaryKnowsBulgarianWordsInEveryForm) {
  ScopedAnsiCodePage ansi("1251");
  const platform::CodePage cp1251("windows-1251");
  THunSpell dict(u"bg_BG", RealDictDir(), RealWrapper());
  ASSERT_TRUE(dict.Load()) << TakeMessages();
  EXPECT_EQ(dict.Status(), THunSpell::stLoaded);
  EXPECT_EQ(dict.Encoding(), "UTF-8");
  EXPECT_EQ(dict.CodePage(), 65001u);

  struct {
    std::u16string word;
    bool known;
  } const rows[] = {
      {u"къща", true},  {u"Къща", true},   {u"КЪЩА", true},   {u"слънце", true},
      {u"София", true}, {u"софия", false}, {u"къшта", false}, {u"house", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.word));
    EXPECT_EQ(dict.Check(row.word), row.known) << "UTF-16";
    EXPECT_EQ(dict.CheckUtf8(Utf16ToUtf8(row.word)), row.known) << "UTF-8";
    EXPECT_EQ(dict.CheckAnsi(cp1251.FromUtf16(row.word)), row.known) << "ANSI 1251";
  }
  // The same bytes read as UTF-8 are not a Bulgarian word.
  EXPECT_FALSE(dict.CheckUtf8(cp1251.FromUtf16(u"къща")));
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(HunSpellTest, RealDictionarySuggestsInEveryForm) {
  ScopedAnsiCodePage ansi("1251");
  const platform::CodePage cp1251("windows-1251");
  THunSpell dict(u"bg_BG", RealDictDir(), RealWrapper());
  THunSpell::TStringArray suggestions{u"stale"};
  ASSERT_GT(dict.GetSuggestions(u"софия", suggestions), 0);
  EXPECT_EQ(suggestions.front(), u"София");
  const THunSpell::TStringArray expected = suggestions;

  THunSpell::TStringArray utf8, ansiForm;
  EXPECT_EQ(dict.GetSuggestionsUtf8("софия", utf8), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(utf8, expected);
  EXPECT_EQ(dict.GetSuggestionsAnsi(cp1251.FromUtf16(u"софия"), ansiForm),
            static_cast<int32_t>(expected.size()));
  EXPECT_EQ(ansiForm, expected);

  EXPECT_GT(dict.GetSuggestions(u"къшта", suggestions), 0);
  EXPECT_EQ(suggestions.front(), u"къта");
}

TEST_F(HunSpellTest, Koi8rDictionaryConvertsBothWays) {
  THunSpell dict(u"bg_BG", Koi8rDictDir(), RealWrapper());
  ASSERT_TRUE(dict.Load()) << TakeMessages();
  EXPECT_EQ(dict.Encoding(), "KOI8-R");
  EXPECT_EQ(dict.CodePage(), 20866u);

  EXPECT_TRUE(dict.Check(u"котка"));
  EXPECT_TRUE(dict.CheckUtf8("котка"));
  EXPECT_TRUE(dict.Check(u"София"));
  EXPECT_FALSE(dict.Check(u"котак"));
  EXPECT_FALSE(dict.Check(u"куче"));
  // The UTF-16 form reads U+2019 as the apostrophe that the dictionary holds; the UTF-8 form
  // passes the word as it is.
  EXPECT_TRUE(dict.Check(u"рок'н'рол"));
  EXPECT_TRUE(dict.Check(u"рок\u2019н\u2019рол"));
  EXPECT_FALSE(dict.CheckUtf8("рок\u2019н\u2019рол"));

  THunSpell::TStringArray suggestions;
  EXPECT_EQ(dict.GetSuggestions(u"котак", suggestions), 1);
  EXPECT_EQ(suggestions, THunSpell::TStringArray{u"котка"});
  EXPECT_EQ(TakeMessages(), "");
}

// An encoding outside the table stands for the ANSI code page, whatever that is.
TEST_F(HunSpellTest, UnlistedEncodingMeansTheAnsiCodePage) {
  const std::u16string dictDir = U16(testing::TestDataDir() / "hunspell/cp1251");
  {
    ScopedAnsiCodePage ansi("1251");
    THunSpell dict(u"bg_BG", dictDir, RealWrapper());
    ASSERT_TRUE(dict.Load()) << TakeMessages();
    EXPECT_EQ(dict.Encoding(), "microsoft-cp1251");
    EXPECT_EQ(dict.CodePage(), 0u);
    EXPECT_TRUE(dict.Check(u"котка"));
    EXPECT_TRUE(dict.CheckUtf8("къща"));
    EXPECT_FALSE(dict.Check(u"котак"));
    THunSpell::TStringArray suggestions;
    EXPECT_EQ(dict.GetSuggestions(u"котак", suggestions), 1);
    EXPECT_EQ(suggestions, THunSpell::TStringArray{u"котка"});
  }
  {
    // With a UTF-8 ANSI code page the words reach this dictionary in the wrong bytes.
    ScopedAnsiCodePage ansi(nullptr);
    ScopedEnvLocale locale("C.UTF-8");
    THunSpell dict(u"bg_BG", dictDir, RealWrapper());
    EXPECT_FALSE(dict.Check(u"котка"));
  }
}

// Every way of failing to load shows its messages once; afterwards the binding answers false
// and no suggestions without a word reaching the wrapper.
TEST_F(HunSpellTest, LoadFailuresShowTheirMessagesOnceThenAnswerNothing) {
  const fs::path missingLib = temp_.Path() / "absent" / "libhunspell.so";
  std::string loadError;
  ASSERT_EQ(platform::DynamicLibrary::Open(missingLib, loadError), nullptr);
  const std::string caption = "Norlith Vettra SpellChecker: ";
  const fs::path noAff = temp_.Path() / "no-aff";
  fs::create_directories(noAff);
  testing::WriteFileBytes(noAff / "bg_BG.dic", "");
  const fs::path empty = temp_.Path() / "empty";
  fs::create_directories(empty);

  struct {
    const char* name;
    fs::path lib;
    fs::path dictDir;
    std::u16string lang;
    std::string messages;
    std::string events;
  } const rows[] = {
      {"missing library", missingLib, fakeDict_, u"bg_BG",
       caption + "LoadLibrary: " + loadError + "\n" + caption +
           "Cannot load library: " + missingLib.string() + "\n",
       ""},
      {"missing entry point", FAKE_NO_ADD, fakeDict_, u"bg_BG",
       caption + "Cannot load library: " FAKE_NO_ADD "\n", "load"},
      {"empty language", FAKE_FULL, fakeDict_, u"", "", "load"},
      {"both dictionary files missing", FAKE_FULL, empty, u"bg_BG",
       caption + "File does not exist: " + (empty / "bg_BG.dic").string() + "\n", "load"},
      {"affix file missing", FAKE_FULL, noAff, u"bg_BG",
       caption + "File does not exist: " + (noAff / "bg_BG.aff").string() + "\n", "load"},
      {"failed initialisation", FAKE_INIT_FAILS, fakeDict_, u"bg_BG",
       caption + "Cannot Initialize libhunspell.so\n", "load init"},
  };
  // Loading ahead on a thread of its own fails the same way, and says so as it starts.
  for (const bool ahead : {false, true})
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (ahead ? ", loaded ahead" : ""));
      hun_spell_lib::UnloadHunspellLibrary();
      TakeEvents();
      TakeMessages();
      {
        THunSpell dict(row.lang, U16(row.dictDir), U16(row.lib));
        if (ahead) dict.LoadAhead();
        EXPECT_FALSE(dict.Check(u"дума"));
        EXPECT_EQ(dict.Status(), THunSpell::stError);
        EXPECT_EQ(TakeMessages(), row.messages);
        EXPECT_EQ(TakeEvents(), row.events);

        THunSpell::TStringArray suggestions{u"stale"};
        EXPECT_EQ(dict.GetSuggestions(u"дума", suggestions), 0);
        EXPECT_TRUE(suggestions.empty());
        suggestions = {u"stale"};
        EXPECT_EQ(dict.GetSuggestionsUtf8("дума", suggestions), 0);
        EXPECT_TRUE(suggestions.empty());
        EXPECT_FALSE(dict.Check(u"дума"));
        EXPECT_FALSE(dict.CheckUtf8("дума"));
        EXPECT_FALSE(dict.CheckAnsi("word"));
        EXPECT_FALSE(dict.Load());
        EXPECT_EQ(dict.Status(), THunSpell::stError);
        EXPECT_EQ(TakeMessages(), "");
        EXPECT_EQ(TakeEvents(), "");
      }
      EXPECT_EQ(TakeEvents(), "");  // no handle to give back
    }
}

// The dictionary made ahead is the one the first use takes; one that is never used is given
// back all the same.
TEST_F(HunSpellTest, LoadAheadMakesTheDictionaryOnce) {
  {
    THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
    dict.LoadAhead();
    dict.LoadAhead();
    EXPECT_TRUE(dict.Check(u"дума"));
    EXPECT_EQ(dict.Encoding(), "utf-8");
    dict.LoadAhead();  // loaded: nothing more to do
    EXPECT_TRUE(dict.Check(u"дума2"));
  }
  EXPECT_EQ(TakeEvents(), "load init spell:дума spell:дума2 uninit");
  {
    THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
    dict.LoadAhead();
  }
  EXPECT_EQ(TakeEvents(), "init uninit");
  {
    THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
    dict.LoadAhead();
    dict.Unload(false);
    EXPECT_EQ(TakeEvents(), "init uninit");
    EXPECT_TRUE(dict.Check(u"дума"));
    EXPECT_EQ(TakeEvents(), "init spell:дума");
  }
  EXPECT_EQ(TakeEvents(), "uninit");
  EXPECT_EQ(TakeMessages(), "");
}

// Words added for a run reach each new dictionary after it is made, a model's through
// hunspell_add_with_affix, or alone where the wrapper has only the seven entry points.
TEST_F(HunSpellTest, AdditionsGoToEveryNewDictionary) {
  const std::vector<THunSpell::TAddition> additions = {{u"таймер", u""}, {u"фърмуер", u"софтуер"}};
  for (const auto& [lib, added] :
       {std::pair{FAKE_FULL, "add:таймер add_with_affix:фърмуер/софтуер"},
        std::pair{FAKE_SEVEN, "add:таймер add:фърмуер"}}) {
    SCOPED_TRACE(lib);
    hun_spell_lib::UnloadHunspellLibrary();
    TakeEvents();
    THunSpell dict(u"bg_BG", U16(fakeDict_), U16(lib));
    dict.SetAdditions(additions);
    EXPECT_EQ(TakeEvents(), "") << "nothing loads before the first use";
    EXPECT_TRUE(dict.Check(u"дума"));
    EXPECT_EQ(TakeEvents(), std::string("load init ") + added + " spell:дума");
    dict.SetAdditions(additions);
    EXPECT_TRUE(dict.Check(u"дума"));
    EXPECT_EQ(TakeEvents(), "") << "the same words: the same dictionary, the answer remembered";
    dict.SetAdditions({{u"таймер", u""}});
    EXPECT_EQ(TakeEvents(), "uninit") << "a word cannot be taken back";
    EXPECT_TRUE(dict.Check(u"дума"));
    EXPECT_EQ(TakeEvents(), "init add:таймер spell:дума");
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(HunSpellTest, UnloadLevels) {
  THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  EXPECT_EQ(dict.Status(), THunSpell::stUnloaded);
  EXPECT_EQ(TakeEvents(), "");  // nothing is loaded before the first use

  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_EQ(TakeEvents(), "load init spell:дума");
  EXPECT_EQ(dict.Status(), THunSpell::stLoaded);
  EXPECT_EQ(dict.Encoding(), "utf-8");
  EXPECT_EQ(dict.CodePage(), 65001u);

  dict.Unload(false);
  EXPECT_EQ(TakeEvents(), "uninit");
  EXPECT_EQ(dict.Status(), THunSpell::stLoaded);
  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_EQ(TakeEvents(), "init spell:дума");

  dict.Unload(true);
  EXPECT_EQ(TakeEvents(), "uninit unload");
  EXPECT_EQ(dict.Status(), THunSpell::stUnloaded);
  EXPECT_FALSE(hun_spell_lib::IsLoaded());
  EXPECT_TRUE(dict.Load());
  EXPECT_EQ(TakeEvents(), "load init");

  // Unload without a dictionary: nothing to give back, the library goes all the same.
  dict.Unload(false);
  EXPECT_EQ(TakeEvents(), "uninit");
  dict.Unload(false);
  EXPECT_EQ(TakeEvents(), "");
  dict.Unload(true);
  EXPECT_EQ(TakeEvents(), "unload");
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(HunSpellTest, SettersUnloadOnlyOnChange) {
  const fs::path otherDict = temp_.Path() / "other-dict";
  fs::create_directories(otherDict);
  testing::WriteFileBytes(otherDict / "bg_BG.aff", "");
  testing::WriteFileBytes(otherDict / "bg_BG.dic", "");
  THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  ASSERT_TRUE(dict.Load());
  TakeEvents();

  dict.SetDictPath(U16(fakeDict_));
  dict.SetLang(u"bg_BG");
  dict.SetLibPath(U16(FAKE_FULL));
  EXPECT_EQ(TakeEvents(), "");

  dict.SetDictPath(U16(otherDict));
  EXPECT_EQ(TakeEvents(), "uninit");
  EXPECT_EQ(dict.ActualDicFileName(), U16(otherDict / "bg_BG.dic"));
  EXPECT_TRUE(dict.Load());
  EXPECT_EQ(TakeEvents(), "init");

  dict.SetLang(u"bg_BG");
  dict.SetLang(u"xx");  // no files for it
  EXPECT_EQ(TakeEvents(), "uninit");
  EXPECT_FALSE(dict.Load());
  EXPECT_EQ(TakeMessages(), "Norlith Vettra SpellChecker: File does not exist: " +
                                (otherDict / "xx.dic").string() + "\n");
  EXPECT_EQ(dict.Status(), THunSpell::stError);

  // The same library by another name: unloaded and loaded again.
  dict.SetLang(u"bg_BG");
  dict.SetLibPath(U16(fs::path(FAKE_FULL).parent_path() / "." / fs::path(FAKE_FULL).filename()));
  EXPECT_EQ(TakeEvents(), "unload");
  EXPECT_EQ(dict.Status(), THunSpell::stUnloaded);
  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_EQ(TakeEvents(), "load init spell:дума");
}

TEST_F(HunSpellTest, OnlyALibraryPathChangeLeavesTheErrorState) {
  const fs::path empty = temp_.Path() / "empty";
  fs::create_directories(empty);
  THunSpell dict(u"bg_BG", U16(empty), U16(FAKE_FULL));
  EXPECT_FALSE(dict.Check(u"къща"));
  EXPECT_EQ(dict.Status(), THunSpell::stError);
  TakeMessages();
  TakeEvents();

  // Both dictionary files are there now, but the error stays.
  dict.SetDictPath(RealDictDir());
  EXPECT_EQ(dict.Status(), THunSpell::stError);
  EXPECT_FALSE(dict.Check(u"къща"));
  dict.SetLang(u"en_US");
  dict.SetLang(u"bg_BG");
  EXPECT_FALSE(dict.Check(u"къща"));
  EXPECT_EQ(dict.Status(), THunSpell::stError);
  EXPECT_EQ(TakeEvents(), "");

  dict.SetLibPath(RealWrapper());
  EXPECT_EQ(dict.Status(), THunSpell::stUnloaded);
  EXPECT_TRUE(dict.Check(u"къща"));
  EXPECT_FALSE(dict.Check(u"къшта"));
  EXPECT_EQ(dict.Status(), THunSpell::stLoaded);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(HunSpellTest, RepeatedQueryReachesTheWrapperOnce) {
  THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(dict.Check(u"дума"));
    EXPECT_FALSE(dict.Check(u"думx"));
  }
  // Every form that converts to the same text shares the answer.
  EXPECT_TRUE(dict.CheckUtf8("дума"));
  EXPECT_TRUE(dict.Check(u"рок\u2019н\u2019рол"));
  EXPECT_TRUE(dict.Check(u"рок'н'рол"));
  EXPECT_TRUE(dict.CheckUtf8("рок'н'рол"));
  EXPECT_EQ(TakeEvents(), "load init spell:дума spell:думx spell:рок'н'рол");

  // Forgotten with the dictionary.
  dict.Unload(false);
  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_EQ(TakeEvents(), "uninit init spell:дума");

  dict.SetAnswerCache(false);
  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_TRUE(dict.Check(u"дума"));
  EXPECT_EQ(TakeEvents(), "spell:дума spell:дума");
}

// Bytes that are not UTF-8 reach the wrapper as they come out of the conversion, U+FFFD for
// each ill-formed part; well-formed text arrives unchanged.
TEST_F(HunSpellTest, Utf8FormPassesTheConvertedText) {
  THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  ASSERT_TRUE(dict.Load());
  TakeEvents();
  struct {
    const char* name;
    std::string bytes;
    bool wellFormed;
  } const rows[] = {
      // each converts to a text of its own
      {"Cyrillic", "дума", true},
      {"outside the BMP", "a\xF0\x9F\x98\x80!", true},
      {"overlong slash", "a\xC0\xAF!", false},
      {"encoded surrogate", "a\xED\xA0\x80!", false},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80!", false},
      {"lone trail byte", "b\x80!", false},
      {"cut sequence at the end", "a\xD0", false},
      {"cut sequence inside", "c\xE2\x82!", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string converted = Utf16ToUtf8(Utf8ToUtf16(row.bytes));
    EXPECT_EQ(converted == row.bytes, row.wellFormed);
    dict.CheckUtf8(row.bytes);
    EXPECT_EQ(TakeEvents(), "spell:" + converted);
    // The converted text is the query the answer is remembered under.
    dict.CheckUtf8(converted);
    EXPECT_EQ(TakeEvents(), "");
  }
}

TEST_F(HunSpellTest, EmptyWordGoesToTheWrapper) {
  THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  ASSERT_TRUE(dict.Load());
  TakeEvents();
  EXPECT_TRUE(dict.Check(u""));
  EXPECT_EQ(TakeEvents(), "spell:");
}

TEST_F(HunSpellTest, SuggestionsKeepTheWrapperOrderAndAreGivenBack) {
  THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  THunSpell::TStringArray suggestions{u"stale"};
  // No apostrophe replacement for suggestions.
  EXPECT_EQ(dict.GetSuggestions(u"рок\u2019н", suggestions), 2);
  EXPECT_EQ(suggestions, (THunSpell::TStringArray{u"рок\u2019н1", u"рок\u2019н2"}));
  EXPECT_EQ(TakeEvents(), "load init suggest:рок\u2019н free:2");

  EXPECT_EQ(dict.GetSuggestionsUtf8("дума", suggestions), 2);
  EXPECT_EQ(suggestions, (THunSpell::TStringArray{u"дума1", u"дума2"}));
  EXPECT_EQ(TakeEvents(), "suggest:дума free:2");
}

TEST_F(HunSpellTest, DestroyGivesBackTheDictionaryAndKeepsTheLibrary) {
  {
    THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
    EXPECT_TRUE(dict.Load());
  }
  EXPECT_EQ(TakeEvents(), "load init uninit");
  EXPECT_TRUE(hun_spell_lib::IsLoaded());
  {
    // The next binding initialises its own dictionary from the library already loaded.
    THunSpell dict(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
    EXPECT_TRUE(dict.Check(u"дума"));
  }
  EXPECT_EQ(TakeEvents(), "init spell:дума uninit");
  hun_spell_lib::UnloadHunspellLibrary();
  EXPECT_EQ(TakeEvents(), "unload");
}

// A binding keeps the library it initialised its dictionary with, so another binding that
// unloads or replaces the process's library never leaves it calling into freed code.
TEST_F(HunSpellTest, BindingsSharingTheLibraryOutliveEachOthersUnload) {
  THunSpell first(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
  EXPECT_TRUE(first.Check(u"една"));
  {
    THunSpell second(u"bg_BG", U16(fakeDict_), U16(FAKE_FULL));
    EXPECT_TRUE(second.Check(u"две"));
    EXPECT_EQ(TakeEvents(), "load init spell:една init spell:две");
    second.Unload(true);
    EXPECT_EQ(TakeEvents(), "uninit");
    EXPECT_FALSE(hun_spell_lib::IsLoaded());
  }
  EXPECT_TRUE(first.Check(u"три"));
  EXPECT_EQ(TakeEvents(), "spell:три");

  // Another wrapper takes the process's place; the first binding re-initialises with its own.
  {
    THunSpell failing(u"bg_BG", U16(fakeDict_), U16(FAKE_INIT_FAILS));
    EXPECT_FALSE(failing.Check(u"четири"));
  }
  EXPECT_EQ(TakeEvents(), "load init");
  TakeMessages();
  first.Unload(false);
  EXPECT_TRUE(first.Check(u"пет"));
  EXPECT_EQ(TakeEvents(), "uninit init spell:пет");
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
}  // namespace vettra
