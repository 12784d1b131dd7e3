#include "engine/hun_spell.h"

#include <array>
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

void ShowError(std::u16string aText) {
  platform::ShowMessage(platform::MessageKind::Error, hun_spell_lib::kCaption, std::move(aText));
}

bool FileExists(const std::u16string& aFileName) {
  std::error_code ec;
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

void THunSpell::ReleaseHandle() {
  if (FSpell) {
    FLib->Uninitialize(FSpell);
    FSpell = nullptr;
  }
  FAnswers.clear();
}

void THunSpell::Unload(bool aUnloadDLL) {
  if (FSpell) {
    ReleaseHandle();
    FStatus = stLoaded;
  }
  if (aUnloadDLL) {
    FLib.reset();
    hun_spell_lib::UnloadHunspellLibrary();
    FStatus = stUnloaded;
  }
}

void THunSpell::SetAnswerCache(bool aValue) {
  FAnswerCache = aValue;
  FAnswers.clear();
}

void THunSpell::InternalLoad() {
  if (FStatus == stError || FSpell) return;
  if (FStatus == stUnloaded) {
    FEncoding.clear();
    FCodePage = 0;
    FConverter.reset();
    if (!hun_spell_lib::LoadHunspellLibrary(FLibPath)) {
      FStatus = stError;
      ShowError(u"Cannot load library: " + FLibPath);
      return;
    }
    FLib = hun_spell_lib::Library();
  }
  if (FLang.empty()) {
    FStatus = stError;
    return;
  }
  FStatus = stLoaded;
  const std::u16string dicFileName = ActualDicFileName();
  const std::u16string affFileName = ActualAffFileName();
  for (const std::u16string* fileName : {&dicFileName, &affFileName}) {
    if (!FileExists(*fileName)) {
      ShowError(u"File does not exist: " + *fileName);
      FStatus = stError;
      return;
    }
  }
  // The wrapper opens the files itself, so it gets the paths as the file system spells them.
  FSpell = FLib->Initialize(platform::ToPath(affFileName).c_str(),
                            platform::ToPath(dicFileName).c_str());
  if (!FSpell) {
    ShowError(std::u16string(u"Cannot Initialize ") + hun_spell_lib::kDefaultLibName);
    FStatus = stError;
    return;
  }
  const char* encoding = FLib->GetDicEncoding(FSpell);
  FEncoding = encoding ? encoding : "";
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
}

std::string THunSpell::ToDictionary(std::string_view aWord, TSource aSource) const {
  std::u16string text =
      aSource == TSource::Utf8 ? platform::Utf8ToUtf16(aWord) : platform::AnsiToUtf16(aWord);
  if (FConverter) return FConverter->FromUtf16(text);
  if (FCodePage == kUtf8CodePage) return platform::Utf16ToUtf8(text);
  return platform::Utf16ToAnsi(text);
}

std::u16string THunSpell::FromDictionary(std::string_view aText) const {
  if (FConverter) return FConverter->ToUtf16(aText);
  if (FCodePage == kUtf8CodePage) return platform::Utf8ToUtf16(aText);
  return platform::AnsiToUtf16(aText);
}

bool THunSpell::CheckBytes(std::string_view aWord, TSource aSource) {
  if (!FSpell) InternalLoad();
  if (!FSpell) return false;
  std::string query = ToDictionary(aWord, aSource);
  if (!FAnswerCache) return FLib->Spell(FSpell, query.c_str()) != 0;
  if (auto found = FAnswers.find(query); found != FAnswers.end()) return found->second;
  bool known = FLib->Spell(FSpell, query.c_str()) != 0;
  FAnswers.emplace(std::move(query), known);
  return known;
}

bool THunSpell::CheckUtf8(std::string_view aWord) {
  return CheckBytes(aWord, TSource::Utf8);
}

bool THunSpell::CheckAnsi(std::string_view aWord) {
  return CheckBytes(aWord, TSource::Ansi);
}

bool THunSpell::Check(std::u16string_view aWord) {
  std::u16string word(aWord);
  for (char16_t& c : word)
    if (c == u'\u2019') c = u'\'';
  return CheckUtf8(platform::Utf16ToUtf8(word));
}

int32_t THunSpell::SuggestBytes(std::string_view aWord, TSource aSource,
                                TStringArray& aSuggestions) {
  aSuggestions.clear();
  if (!FSpell) InternalLoad();
  if (!FSpell) return 0;
  std::string query = ToDictionary(aWord, aSource);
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
  if (count > 0 && list) {
    aSuggestions.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      aSuggestions.push_back(list[i] ? FromDictionary(list[i]) : std::u16string());
  }
  return static_cast<int32_t>(aSuggestions.size());
}

int32_t THunSpell::GetSuggestionsUtf8(std::string_view aWord, TStringArray& aSuggestions) {
  return SuggestBytes(aWord, TSource::Utf8, aSuggestions);
}

int32_t THunSpell::GetSuggestionsAnsi(std::string_view aWord, TStringArray& aSuggestions) {
  return SuggestBytes(aWord, TSource::Ansi, aSuggestions);
}

int32_t THunSpell::GetSuggestions(std::u16string_view aWord, TStringArray& aSuggestions) {
  return GetSuggestionsUtf8(platform::Utf16ToUtf8(aWord), aSuggestions);
}

}  // namespace vettra
