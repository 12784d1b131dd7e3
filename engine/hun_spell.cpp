/*
 * Checks words and finds suggestions through a dictionary handle that the wrapper library makes
 * from an .aff and a .dic file. Loading runs in two steps: PrepareLoad settles library, language
 * and files, and FinishLoad takes the handle, learns its encoding and adds the extra words.
 * LoadAhead puts the slow part between them on a thread, and InternalLoad collects its result.
 * Words come in as UTF-16, UTF-8 or ANSI, are turned into the dictionary's encoding and reach the
 * wrapper as bytes, which also key the remembered answers. A new path or language releases the
 * handle, so the next use loads again.
 */
#include "engine/hun_spell.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/hun_spell_lib.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "platform/text.h"

namespace vettra {

namespace {

constexpr uint32_t kUtf8CodePage = 65001;

struct TEncodingEntry {
  std::string_view Name;
  uint32_t CodePage;
};

// Most encodings stand here with and without the hyphen after "ISO" or "UTF", since the lookup
// ignores case but not punctuation.
constexpr std::array<TEncodingEntry, 28> kEncodings{{
    {"ISO-8859-1", 28591},  {"ISO8859-1", 28591},  {"ISO-8859-2", 28592},  {"ISO8859-2", 28592},
    {"ISO-8859-3", 28593},  {"ISO8859-3", 28593},  {"ISO-8859-4", 28594},  {"ISO8859-4", 28594},
    {"ISO-8859-5", 28595},  {"ISO8859-5", 28595},  {"ISO-8859-6", 28596},  {"ISO8859-6", 28596},
    {"ISO-8859-7", 28597},  {"ISO8859-7", 28597},  {"ISO-8859-8", 28598},  {"ISO8859-8", 28598},
    {"ISO-8859-9", 28599},  {"ISO8859-9", 28599},  {"ISO-8859-13", 28603}, {"ISO8859-13", 28603},
    {"ISO-8859-15", 28605}, {"ISO8859-15", 28605}, {"UTF-7", 65000},       {"UTF7", 65000},
    {"UTF-8", 65001},       {"UTF8", 65001},       {"KOI8-R", 20866},      {"KOI8-U", 21866},
}};

// The converter name of a code page of the table.
const char* CodePageName(uint32_t aCodePage) {
  // Each page in kEncodings needs a case here, because FinishLoad hands the result to the
  // converter without testing it for null.
  switch (aCodePage) {
    case 28591:
      return "ISO-8859-1";
    case 28592:
      return "ISO-8859-2";
    case 28593:
      return "ISO-8859-3";
    case 28594:
      return "ISO-8859-4";
    case 28595:
      return "ISO-8859-5";
    case 28596:
      return "ISO-8859-6";
    case 28597:
      return "ISO-8859-7";
    case 28598:
      return "ISO-8859-8";
    case 28599:
      return "ISO-8859-9";
    case 28603:
      return "ISO-8859-13";
    case 28605:
      return "ISO-8859-15";
    case 65000:
      return "UTF-7";
    case 65001:
      return "UTF-8";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    default:
      return nullptr;
  }
}

// Only a to z are folded, independent of the locale, so "utf-8" equals "UTF-8" while bytes from
// 0x80 up must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Whether the bytes are UTF-8 without an ill-formed sequence (overlong forms, surrogates and
// values beyond U+10FFFF included).
bool IsWellFormedUtf8(std::string_view aText) {
  const auto* p = reinterpret_cast<const unsigned char*>(aText.data());
  const auto* end = p + aText.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    ptrdiff_t trail;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first trail byte
    // The lead byte sets the number of trail bytes: E2 82 AC gives trail 2, 82 lies within 80..BF,
    // AC passes the mask test, and p moves on by 3. C0, C1, F5 and above, and a stray trail byte
    // fall through to the last branch.
    if (c >= 0xC2 && c <= 0xDF) {
      trail = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      trail = 2;
      // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F would
      // be a surrogate.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      trail = 3;
      // F0 needs at least 90 to avoid an overlong form, and F4 at most 8F to stay within U+10FFFF.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length is tested first, so a sequence cut off by the end of the text is rejected before
    // p[1] is read.
    if (end - p <= trail || p[1] < low || p[1] > high) return false;
    for (ptrdiff_t i = 2; i <= trail; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += trail + 1;
  }
  return true;
}

void ShowError(std::u16string aText) {
  platform::ShowMessage(platform::MessageKind::Error, hun_spell_lib::kCaption, std::move(aText));
}

bool FileExists(const std::u16string& aFileName) {
  std::error_code ec;
  // The error_code form answers false instead of throwing when the path cannot be examined; a
  // directory does not count as a file.
  return std::filesystem::is_regular_file(platform::ToPath(aFileName), ec);
}

}  // namespace

uint32_t THunSpell::CodePageOfEncoding(std::string_view aEncoding) {
  for (const TEncodingEntry& entry : kEncodings)
    if (EqualsIgnoringAsciiCase(entry.Name, aEncoding)) return entry.CodePage;
  return 0;
}

THunSpell::THunSpell(std::u16string aLang, std::u16string aDictPath, std::u16string aLibPath) {
  // With FDictPath still empty, ActualDictPath is the folder of this module.
  if (aLibPath == u".")
    FLibPath = ActualDictPath() + hun_spell_lib::kDefaultLibName;
  else
    FLibPath = std::move(aLibPath);
  FDictPath = std::move(aDictPath);
  FLang = std::move(aLang);
}

THunSpell::~THunSpell() {
  ReleaseHandle();
}

// Unlike the other two setters this also drops the library, which takes the status back to
// stUnloaded, so the next load fetches the wrapper from the new path.
void THunSpell::SetLibPath(const std::u16string& aValue) {
  if (aValue == FLibPath) return;
  FLibPath = aValue;
  Unload(true);
}

void THunSpell::SetDictPath(const std::u16string& aValue) {
  if (aValue == FDictPath) return;
  FDictPath = aValue;
  Unload(false);
}

void THunSpell::SetLang(const std::u16string& aValue) {
  if (aValue == FLang) return;
  FLang = aValue;
  Unload(false);
}

std::u16string THunSpell::ActualDictPath() const {
  std::filesystem::path dir =
      FDictPath.empty() ? platform::OwnModuleDir() : platform::ToPath(FDictPath);
  std::error_code ec;
  if (dir.empty()) dir = std::filesystem::current_path(ec);
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // The path is tidied by its text alone: "/a/b/../c" becomes "/a/c" and leaves here as "/a/c/".
  // If no absolute form can be found, dir stays as it was.
  if (!ec) dir = absolute.lexically_normal();
  std::u16string result = platform::FromPath(dir);
  if (result.empty() || result.back() != u'/') result += u'/';
  return result;
}

std::u16string THunSpell::ActualDicFileName() const {
  return FLang.empty() ? std::u16string() : ActualDictPath() + FLang + u".dic";
}

std::u16string THunSpell::ActualAffFileName() const {
  return FLang.empty() ? std::u16string() : ActualDictPath() + FLang + u".aff";
}

bool THunSpell::Load() {
  if (!FSpell) InternalLoad();
  return FSpell != nullptr;
}

// Needs FLib, so it must run before FLib is reset. At most one of FAhead and FSpell holds a
// dictionary, because InternalLoad empties the future when it fills FSpell.
void THunSpell::ReleaseHandle() {
  if (FAhead.valid()) {
    // get() waits for the loading thread to finish; without it the dictionary made there would
    // never be given back.
    if (void* spell = FAhead.get()) FLib->Uninitialize(spell);
  }
  if (FSpell) {
    FLib->Uninitialize(FSpell);
    FSpell = nullptr;
  }
  FAnswers.clear();
}

void THunSpell::Unload(bool aUnloadDLL) {
  if (FSpell || FAhead.valid()) {
    ReleaseHandle();
    // stLoaded tells that the library is there, not that a dictionary is, so the next PrepareLoad
    // skips loading the library.
    FStatus = stLoaded;
  }
  if (aUnloadDLL) {
    FLib.reset();
    hun_spell_lib::UnloadHunspellLibrary();
    FStatus = stUnloaded;
  }
}

// A dictionary that LoadAhead is still making can stay, since the additions enter only in
// FinishLoad, which then reads the new list.
void THunSpell::SetAdditions(std::vector<TAddition> aAdditions) {
  if (aAdditions == FAdditions) return;
  FAdditions = std::move(aAdditions);
  // Hunspell cannot take a word back, so a changed list needs a fresh dictionary.
  if (FSpell) Unload(false);
}

void THunSpell::AddAdditions() {
  for (const TAddition& addition : FAdditions) {
    const std::string word = ToDictionary(addition.Word);
    // A wrapper without AddWithAffix leaves that pointer null; the word is then added alone,
    // without the forms of its model.
    if (!addition.Model.empty() && FLib->AddWithAffix)
      FLib->AddWithAffix(FSpell, word.c_str(), ToDictionary(addition.Model).c_str());
    else
      FLib->Add(FSpell, word.c_str());
  }
}

void THunSpell::SetAnswerCache(bool aValue) {
  FAnswerCache = aValue;
  FAnswers.clear();
}

void THunSpell::InternalLoad() {
  // LoadAhead has already been through PrepareLoad, and a setter that changes path or language
  // discards the pending dictionary, so the result still fits the settings. get() blocks until it
  // is ready and leaves FAhead invalid.
  if (FAhead.valid()) {
    FinishLoad(FAhead.get());
    return;
  }
  if (!PrepareLoad()) return;
  // The wrapper opens the files itself, so it gets the paths as the file system spells them.
  FinishLoad(FLib->Initialize(platform::ToPath(ActualAffFileName()).c_str(),
                              platform::ToPath(ActualDicFileName()).c_str()));
}

void THunSpell::LoadAhead() {
  if (FAhead.valid() || !PrepareLoad()) return;
  // The thread works on its own copies of the library pointer and the paths and touches no member.
  // FSpell stays null until the first use or Load collects the handle.
  FAhead = std::async(std::launch::async, [lib = FLib, aff = platform::ToPath(ActualAffFileName()),
                                           dic = platform::ToPath(ActualDicFileName())] {
    return lib->Initialize(aff.c_str(), dic.c_str());
  });
}

bool THunSpell::LoadingAhead() const {
  // A wait of zero seconds only polls. The answer is also false when nothing was started or the
  // result has been collected.
  return FAhead.valid() && FAhead.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool THunSpell::PrepareLoad() {
  // An error status ends every later attempt here, which keeps the error boxes from appearing
  // again for each word checked.
  if (FStatus == stError || FSpell) return false;
  if (FStatus == stUnloaded) {
    FEncoding.clear();
    FCodePage = 0;
    FConverter.reset();
    if (!hun_spell_lib::LoadHunspellLibrary(FLibPath)) {
      FStatus = stError;
      ShowError(u"Cannot load library: " + FLibPath);
      return false;
    }
    FLib = hun_spell_lib::Library();
  }
  if (FLang.empty()) {
    FStatus = stError;
    return false;
  }
  FStatus = stLoaded;
  const std::u16string dicFileName = ActualDicFileName();
  const std::u16string affFileName = ActualAffFileName();
  // The .dic file is looked for first and the loop stops at the first one missing, so a single box
  // appears even if both are absent.
  for (const std::u16string* fileName : {&dicFileName, &affFileName}) {
    if (!FileExists(*fileName)) {
      ShowError(u"File does not exist: " + *fileName);
      FStatus = stError;
      return false;
    }
  }
  return true;
}

void THunSpell::FinishLoad(void* aSpell) {
  FSpell = aSpell;
  if (!FSpell) {
    ShowError(std::u16string(u"Cannot Initialize ") + hun_spell_lib::kDefaultLibName);
    FStatus = stError;
    return;
  }
  const char* encoding = FLib->GetDicEncoding(FSpell);
  FEncoding = encoding ? encoding : "";
  // The encoding must be known before AddAdditions runs, as ToDictionary picks its conversion by
  // FConverter and FCodePage. For example "iso8859-2" gives 28592, and CodePageName turns that
  // into "ISO-8859-2" for the converter; an unknown name gives 0 and the ANSI conversion.
  FCodePage = CodePageOfEncoding(FEncoding);
  FConverter.reset();
  if (FCodePage != 0 && FCodePage != kUtf8CodePage) {
    try {
      FConverter = std::make_unique<platform::CodePage>(CodePageName(FCodePage));
    } catch (const std::exception&) {
      // Every page of the table is known to the converter; should one not be, the words go in
      // the ANSI code page rather than the check failing.
    }
  }
  AddAdditions();
}

std::u16string THunSpell::FromSource(std::string_view aWord, TSource aSource) {
  return aSource == TSource::Utf8 ? platform::Utf8ToUtf16(aWord) : platform::AnsiToUtf16(aWord);
}

std::string THunSpell::ToDictionary(std::u16string_view aText) const {
  if (FConverter) return FConverter->FromUtf16(aText);
  if (FCodePage == kUtf8CodePage) return platform::Utf16ToUtf8(aText);
  return platform::Utf16ToAnsi(aText);
}

// Tests in the same order as ToDictionary, so suggestions are read in the encoding in which the
// queries were written.
std::u16string THunSpell::FromDictionary(std::string_view aText) const {
  if (FConverter) return FConverter->ToUtf16(aText);
  if (FCodePage == kUtf8CodePage) return platform::Utf8ToUtf16(aText);
  return platform::AnsiToUtf16(aText);
}

// Expects a loaded dictionary and a query already in its encoding. The same word given as UTF-16
// or UTF-8 therefore shares one remembered answer.
bool THunSpell::CheckQuery(std::string_view aQuery) {
  if (!FAnswerCache) return FLib->Spell(FSpell, std::string(aQuery).c_str()) != 0;
  if (auto found = FAnswers.find(aQuery); found != FAnswers.end()) return found->second;
  // The view need not end in a zero byte, which Spell's C string needs, so it is copied; the copy
  // then becomes the key.
  std::string query(aQuery);
  bool known = FLib->Spell(FSpell, query.c_str()) != 0;
  FAnswers.emplace(std::move(query), known);
  return known;
}

bool THunSpell::CheckText(std::u16string_view aText) {
  if (!FSpell) InternalLoad();
  if (!FSpell) return false;
  return CheckQuery(ToDictionary(aText));
}

bool THunSpell::CheckUtf8(std::string_view aWord) {
  if (!FSpell) InternalLoad();
  // Loading has to come before the test below, because FCodePage is known only once a dictionary
  // has been opened.
  if (!FSpell) return false;
  // Well-formed UTF-8 comes back from its way through UTF-16 unchanged.
  if (FCodePage == kUtf8CodePage && IsWellFormedUtf8(aWord)) return CheckQuery(aWord);
  return CheckQuery(ToDictionary(FromSource(aWord, TSource::Utf8)));
}

bool THunSpell::CheckAnsi(std::string_view aWord) {
  return CheckText(FromSource(aWord, TSource::Ansi));
}

bool THunSpell::Check(std::u16string_view aWord) {
  // Going through UTF-8 would change nothing but a lone surrogate, which becomes U+FFFD either
  // way, so the text goes to the dictionary's code page directly.
  std::u16string word(aWord);
  // Dictionary lookups then see "don't" whether it was typed with U+2019 or with the plain
  // apostrophe. CheckUtf8 and CheckAnsi do not make this replacement.
  std::replace(word.begin(), word.end(), u'\u2019', u'\'');
  return CheckText(word);
}

int32_t THunSpell::SuggestText(std::u16string_view aText, TStringArray& aSuggestions) {
  // Emptied before loading is tried, so a failed load leaves no suggestions from an earlier call.
  aSuggestions.clear();
  if (!FSpell) InternalLoad();
  if (!FSpell) return 0;
  std::string query = ToDictionary(aText);
  char** list = nullptr;
  int count = FLib->Suggest(FSpell, query.c_str(), &list);
  // The list goes back to the wrapper whatever happens while it is read.
  struct TGiveBack {
    const hun_spell_lib::TLibrary& Lib;
    void* Spell;
    char** List;
    int Count;
    ~TGiveBack() { Lib.SuggestFree(Spell, List, Count); }
  } giveBack{*FLib, FSpell, list, count};
  // A count of zero or less, or a null list, yields no suggestions, yet giveBack still runs on
  // return.
  if (count > 0 && list) {
    aSuggestions.reserve(static_cast<size_t>(count));
    // A null entry becomes an empty string, which keeps the number returned equal to the wrapper's
    // count.
    for (int i = 0; i < count; ++i)
      aSuggestions.push_back(list[i] ? FromDictionary(list[i]) : std::u16string());
  }
  return static_cast<int32_t>(aSuggestions.size());
}

int32_t THunSpell::GetSuggestionsUtf8(std::string_view aWord, TStringArray& aSuggestions) {
  return SuggestText(FromSource(aWord, TSource::Utf8), aSuggestions);
}

int32_t THunSpell::GetSuggestionsAnsi(std::string_view aWord, TStringArray& aSuggestions) {
  return SuggestText(FromSource(aWord, TSource::Ansi), aSuggestions);
}

int32_t THunSpell::GetSuggestions(std::u16string_view aWord, TStringArray& aSuggestions) {
  return SuggestText(aWord, aSuggestions);
}

}  // namespace vettra
