#pragma once

// One Hunspell dictionary for one language, reached through the wrapper library libhunspell.so.
// The dictionary is loaded at the first use; a missing library or dictionary is reported once
// in an error box, after which every check answers false and every suggestion request none.
// Nothing here raises.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vettra {

namespace platform {
class CodePage;
}

namespace hun_spell_lib {
struct TLibrary;
}

class THunSpell {
 public:
  enum TStatus { stUnloaded, stError, stLoaded };
  using TStringArray = std::vector<std::u16string>;
  // A word the dictionary takes for the life of the binding: alone (its case forms with it), or
  // with every form the dictionary gives Model.
  struct TAddition {
    std::u16string Word;
    std::u16string Model;  // empty: the word alone
    bool operator==(const TAddition&) const = default;
  };

  // A library path of "." means libhunspell.so in the folder of this module.
  THunSpell(std::u16string aLang, std::u16string aDictPath, std::u16string aLibPath);
  ~THunSpell();
  THunSpell(const THunSpell&) = delete;
  THunSpell& operator=(const THunSpell&) = delete;

  TStatus Status() const { return FStatus; }
  // The encoding name that the dictionary declares, and its code page (0: the ANSI code page).
  const std::string& Encoding() const { return FEncoding; }
  uint32_t CodePage() const { return FCodePage; }

  const std::u16string& LibPath() const { return FLibPath; }
  void SetLibPath(const std::u16string& aValue);  // unloads the library too
  const std::u16string& DictPath() const { return FDictPath; }
  void SetDictPath(const std::u16string& aValue);  // unloads the dictionary
  const std::u16string& Lang() const { return FLang; }
  void SetLang(const std::u16string& aValue);  // unloads the dictionary

  // Absolute, with a trailing '/'; the folder of this module when DictPath is empty.
  std::u16string ActualDictPath() const;
  // Empty when Lang is empty.
  std::u16string ActualDicFileName() const;
  std::u16string ActualAffFileName() const;

  // Loads the dictionary if needed; answers whether it is loaded.
  bool Load();
  // Starts loading the dictionary on a thread of its own, so that it loads while the caller does
  // other work; the first use waits for it. The library and the files are looked for at once,
  // with their error boxes.
  void LoadAhead();
  // LoadAhead's dictionary is not made yet. Asked on the thread that called LoadAhead.
  bool LoadingAhead() const;
  void Unload(bool aUnloadDLL);

  // U+2019 counts as an apostrophe in the UTF-16 form.
  bool Check(std::u16string_view aWord);
  bool CheckUtf8(std::string_view aWord);
  bool CheckAnsi(std::string_view aWord);

  // Fills aSuggestions (emptied first) and answers their number.
  int32_t GetSuggestions(std::u16string_view aWord, TStringArray& aSuggestions);
  int32_t GetSuggestionsUtf8(std::string_view aWord, TStringArray& aSuggestions);
  int32_t GetSuggestionsAnsi(std::string_view aWord, TStringArray& aSuggestions);

  // Words the dictionary takes on top of its own, from its next use on; a dictionary loaded
  // already is loaded again with them when they change.
  void SetAdditions(std::vector<TAddition> aAdditions);
  const std::vector<TAddition>& Additions() const { return FAdditions; }

  // The answers of the dictionary are remembered per query until it is unloaded; on by default.
  bool AnswerCache() const { return FAnswerCache; }
  void SetAnswerCache(bool aValue);

  // The code page of an encoding name (ASCII case ignored); 0 when the name is not known.
  static uint32_t CodePageOfEncoding(std::string_view aEncoding);

 private:
  enum class TSource { Utf8, Ansi };
  void InternalLoad();
  // The steps of loading before the dictionary is made: library, language, files. True when
  // the dictionary can be made.
  bool PrepareLoad();
  void FinishLoad(void* aSpell);
  static std::u16string FromSource(std::string_view aWord, TSource aSource);
  std::string ToDictionary(std::u16string_view aText) const;
  std::u16string FromDictionary(std::string_view aText) const;
  bool CheckText(std::u16string_view aText);
  bool CheckQuery(std::string_view aQuery);
  int32_t SuggestText(std::u16string_view aText, TStringArray& aSuggestions);
  void ReleaseHandle();
  void AddAdditions();

  std::u16string FLibPath;
  std::u16string FDictPath;
  std::u16string FLang;
  TStatus FStatus = stUnloaded;
  void* FSpell = nullptr;
  std::future<void*> FAhead;  // the dictionary that LoadAhead is making
  uint32_t FCodePage = 0;
  std::string FEncoding;
  std::vector<TAddition> FAdditions;

  // The wrapper this binding loaded, kept while it may use it.
  std::shared_ptr<const hun_spell_lib::TLibrary> FLib;
  // Converter for FCodePage; null for the ANSI code page and for UTF-8.
  std::unique_ptr<platform::CodePage> FConverter;
  bool FAnswerCache = true;
  struct TQueryHash {
    using is_transparent = void;
    size_t operator()(std::string_view aText) const { return std::hash<std::string_view>{}(aText); }
  };
  std::unordered_map<std::string, bool, TQueryHash, std::equal_to<>> FAnswers;
};

}  // namespace vettra
