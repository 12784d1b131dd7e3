// TMX: tu elements holding one tuv per language (xml:lang, or lang in TMX 1.1), each with a seg.

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/input.h"
#include "host/input_error.h"
#include "host/xml_support.h"

namespace vettra::host {

namespace {

TInlineRole ClassifyTmx(pugi::xml_node element) {
  return LocalName(element) == "hi" ? TInlineRole::Container : TInlineRole::Code;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return lower;
}

// "bg" matches "bg-BG" and "bg_bg"; "bg-BG" matches only itself.
bool LanguageMatches(std::string_view wanted, std::string_view lang) {
  std::string w = Lower(wanted);
  std::string l = Lower(lang);
  return l == w || (l.size() > w.size() && l.compare(0, w.size(), w) == 0 && l[w.size()] == '-');
}

std::string_view TuvLanguage(pugi::xml_node tuv) {
  std::string_view lang = AttributeValue(tuv, "lang");
  return lang;
}

// A few are enough to see what is wrong.
std::string Listed(const std::vector<std::string>& languages) {
  constexpr size_t kListed = 10;
  std::string list;
  for (size_t i = 0; i < std::min(languages.size(), kListed); ++i)
    list += (i == 0 ? "" : ", ") + languages[i];
  if (languages.size() > kListed)
    list += " and " + std::to_string(languages.size() - kListed) + " more";
  return list;
}

// Languages by a hash built character by character (FNV-1a), so that every prefix of a name is
// looked up with the hash of the one before: a tag of many parts costs its length, not its
// square.
class TLanguageSet {
 public:
  static constexpr uint64_t kStart = 14695981039346656037ull;
  static uint64_t Step(uint64_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  bool Has(uint64_t hash, std::string_view name) const {
    const auto [begin, end] = names_.equal_range(hash);
    return std::any_of(begin, end, [&](const auto& entry) { return entry.second == name; });
  }
  void Add(std::string name) {
    uint64_t hash = kStart;
    for (char c : name) hash = Step(hash, c);
    names_.emplace(hash, std::move(name));
  }

 private:
  std::unordered_multimap<uint64_t, std::string> names_;
};

// The one language besides the source one, as the file first spells it. A language is known once
// it or a language it belongs to ("bg" for "bg-BG") has come: each name is looked up with its
// prefixes, however many languages the file holds.
std::string TheOtherLanguage(const std::vector<pugi::xml_node>& units,
                             const std::string& sourceLang, const std::string& fileName) {
  std::vector<std::string> others;
  TLanguageSet known;  // lowered
  for (pugi::xml_node tu : units) {
    for (pugi::xml_node tuv : tu.children()) {
      if (tuv.type() != pugi::node_element || LocalName(tuv) != "tuv") continue;
      std::string_view lang = TuvLanguage(tuv);
      if (lang.empty() || LanguageMatches(sourceLang, lang)) continue;
      const std::string lower = Lower(lang);
      bool seen = false;
      uint64_t hash = TLanguageSet::kStart;
      for (size_t i = 0; i < lower.size() && !seen; ++i) {
        if (lower[i] == '-') seen = known.Has(hash, std::string_view(lower).substr(0, i));
        hash = TLanguageSet::Step(hash, lower[i]);
      }
      if (seen || known.Has(hash, lower)) continue;
      known.Add(lower);
      others.emplace_back(lang);
    }
  }
  if (others.empty())
    throw EInputError(fileName, 0, "no language besides the source language " + sourceLang);
  if (others.size() > 1) {
    throw EInputError(fileName, 0,
                      "several target languages (" + Listed(others) + "): give --target-lang");
  }
  return others.front();
}

// The languages of the file's units in the order they first come, each once.
std::vector<std::string> LanguagesOf(const std::vector<pugi::xml_node>& units) {
  std::vector<std::string> languages;
  std::unordered_set<std::string> seen;
  for (pugi::xml_node tu : units) {
    for (pugi::xml_node tuv : tu.children()) {
      if (tuv.type() != pugi::node_element || LocalName(tuv) != "tuv") continue;
      std::string lang(TuvLanguage(tuv));
      if (!lang.empty() && seen.insert(Lower(lang)).second) languages.push_back(lang);
    }
  }
  return languages;
}

}  // namespace

void ReadTmx(std::string bytes, const std::string& fileName, uint32_t fileIndex,
             const TReadOptions& options, TReadResult& out) {
  TXmlDocument doc(std::move(bytes), fileName);
  pugi::xml_node root = doc.Root();
  if (LocalName(root) != "tmx") {
    throw EInputError(fileName, doc.LineOf(root),
                      "not a TMX file: the root element is <" + std::string(root.name()) + ">");
  }
  pugi::xml_node body = ChildElement(root, "body");
  std::vector<pugi::xml_node> units;
  for (pugi::xml_node tu : body.children())
    if (tu.type() == pugi::node_element && LocalName(tu) == "tu") units.push_back(tu);

  std::string sourceLang = options.SourceLang;
  if (sourceLang.empty()) {
    sourceLang = AttributeValue(ChildElement(root, "header"), "srclang");
    if (sourceLang.empty() || sourceLang == "*all*") {
      throw EInputError(fileName, 0, "the header names no source language (give --source-lang)");
    }
  }
  std::string targetLang = options.TargetLang;
  if (targetLang.empty()) targetLang = TheOtherLanguage(units, sourceLang, fileName);

  bool anyTarget = false;  // a unit holds the target language, with or without text
  for (size_t i = 0; i < units.size(); ++i) {
    pugi::xml_node tu = units[i];
    pugi::xml_node source, target;
    for (pugi::xml_node tuv : tu.children()) {
      if (tuv.type() != pugi::node_element || LocalName(tuv) != "tuv") continue;
      std::string_view lang = TuvLanguage(tuv);
      if (!source && LanguageMatches(sourceLang, lang))
        source = ChildElement(tuv, "seg");
      else if (!target && LanguageMatches(targetLang, lang))
        target = ChildElement(tuv, "seg");
    }
    anyTarget = anyTarget || target;
    if (!target || !target.first_child()) {
      ++out.Skipped;
      continue;
    }
    TSegment segment;
    segment.FileIndex = fileIndex;
    std::string_view tuid = AttributeValue(tu, "tuid");
    segment.Id = tuid.empty() ? std::to_string(i + 1) : std::string(tuid);
    segment.Line = doc.LineOf(target);
    segment.TextOffset = doc.ContentOffset(target);
    if (source) segment.Source = CollectInline(source, ClassifyTmx);
    segment.Target = CollectInline(target, ClassifyTmx);
    if (segment.Target.Text.empty()) {
      ++out.Skipped;
      continue;
    }
    out.Segments.push_back(std::move(segment));
  }
  // A language the file does not hold is a mistake in the command, not a file with nothing to
  // check.
  if (!units.empty() && !anyTarget) {
    throw EInputError(fileName, 0,
                      "no unit in the target language " + targetLang + "; the file holds " +
                          Listed(LanguagesOf(units)));
  }
}

}  // namespace vettra::host
