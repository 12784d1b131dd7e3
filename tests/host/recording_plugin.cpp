// A stand-in plug-in for the host's tests. It records every call and every text it is given
// (VETTRA_FAKE_LOG names the log file) and reports as misspelt each word of the targets, outside
// tags and protected sections, that VETTRA_FAKE_WORDS lists (comma-separated, lower case).
// VETTRA_FAKE_SEGID=foreign answers with a SegId the host never passed; VETTRA_FAKE_ENDLESS=1
// never ends the result walk. VETTRA_FAKE_OUTCOME holds records ("|" between them) that it
// writes to the host's outcome channel after the results are made; VETTRA_FAKE_SLEEP (ms) makes
// the check take that long. VETTRA_FAKE_PLACES=1 logs the places of the segments that an
// interactive host tells, line by line, when the results are asked for. Built without some exports
// (VETTRA_FAKE_PARTIAL) it stands for a library that is no QA plug-in.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "plugin/batch_environment.h"
#include "plugin/host_records.h"

namespace {

using vettra::TQAPluginDeclareInfo;
using vettra::TQAPluginResult;
using vettra::TQAPluginResultOptions;
using vettra::TQASegmentInfo;

// Keeps its own copy of the target, since the text is needed again in GetFirstResult, long after
// the call that passed it. SegId is only stored and handed back.
struct TStored {
  std::u16string Target;
  void* SegId;
};

// Zero-initialised first, so the description is terminated although the loop stops before copying
// the terminator. The object is static, which keeps the pointer from GetDeclareInfo valid while
// the library is loaded.
TQAPluginDeclareInfo info = [] {
  TQAPluginDeclareInfo i{};
  const char16_t description[] = u"Recording stand-in";
  for (size_t k = 0; description[k]; ++k) i.Description[k] = description[k];
  i.AllowsUnicode = vettra::kQATrue;
  return i;
}();
std::vector<TStored> segments;
std::vector<std::pair<std::u16string, void*>> results;
size_t nextResult = 0;
TQAPluginResultOptions options{0, vettra::kQATrue, vettra::kQATrue};
// The one record handed out for every result: NextResult overwrites it, so the host must be done
// with a result before it asks for the next.
TQAPluginResult record{nullptr, nullptr, &options};
int32_t currentFunc = 0;

void Log(const std::string& line) {
  const char* path = std::getenv("VETTRA_FAKE_LOG");
  if (!path) return;
  // Opened for appending and closed again for each line, so what was logged is in the file even if
  // the process is ended later.
  if (FILE* f = std::fopen(path, "a")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}

std::string Show(const char16_t* text) {
  if (!text) return "(null)";
  std::string utf8 = vettra::platform::Utf16ToUtf8(vettra::platform::ZeroTerminated(text));
  std::string out;
  // A line break inside a text is written as \n, which keeps each logged call on one line.
  for (char c : utf8) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

bool IsWordUnit(char16_t c) {
  // Every unit from 0x80 up counts as a letter, Cyrillic as well as surrogates and non-ASCII
  // punctuation. Digits and ASCII signs end a word, so "don't" gives "don" and "t".
  return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Words outside "<...>" tags and "<ut>...</ut>" sections.
std::vector<std::u16string> Words(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (size_t p = 0; p < text.size();) {
    // Tested before the general tag case, which would skip only the opening tag and take the d of
    // a protected %d for a word. An unclosed section runs to the end of the text.
    if (text.compare(p, 4, u"<ut>") == 0) {
      size_t end = text.find(u"</ut>", p);
      p = end == std::u16string::npos ? text.size() : end + 5;
    } else if (text[p] == u'<' && text.find(u'>', p) != std::u16string::npos) {
      p = text.find(u'>', p) + 1;
    } else if (IsWordUnit(text[p])) {
      word += text[p++];
      // Skips the step below that ends the word; all other branches reach it. A "<" with no ">"
      // after it is just a separator.
      continue;
    } else {
      ++p;
    }
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::set<std::u16string> Misspelt() {
  std::set<std::u16string> list;
  const char* env = std::getenv("VETTRA_FAKE_WORDS");
  std::string all = env ? env : "";
  size_t start = 0;
  // With start equal to the size the loop runs once more, finds an empty item and leaves. Empty
  // items are dropped, so "a,,b" gives two words.
  while (start <= all.size()) {
    size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    if (comma > start) list.insert(vettra::platform::Utf8ToUtf16(all.substr(start, comma - start)));
    start = comma + 1;
  }
  return list;
}

void LogPlaces() {
  const char* fd = std::getenv(vettra::kPlacesChannelVariable);
  if (!fd || !std::getenv("VETTRA_FAKE_PLACES")) return;
  std::string text;
  char chunk[4096];
  for (off_t at = 0;;) {
    // Reads at an explicit offset, which leaves the file position alone; the host's descriptor may
    // share it.
    const ssize_t n = pread(std::atoi(fd), chunk, sizeof chunk, at);
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
    at += n;
  }
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    Log("place " + text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void TellOutcome() {
  const char* records = std::getenv("VETTRA_FAKE_OUTCOME");
  const char* fd = std::getenv(vettra::kOutcomeChannelVariable);
  if (!records || !fd) return;
  // Each record ends with a line break, the last one too: "a|b" is sent as two lines.
  std::string text = std::string(records) + "\n";
  for (char& c : text)
    if (c == '|') c = '\n';
  if (write(std::atoi(fd), text.data(), text.size()) < 0) Log("outcome not written");
}

bool Valid(int32_t function) {
  return function == 1;
}

void* NextResult() {
  if (std::getenv("VETTRA_FAKE_ENDLESS")) {
    record.Text = u"endless";
    record.SegId = segments.empty() ? nullptr : segments[0].SegId;
    return &record;
  }
  if (nextResult >= results.size()) return nullptr;
  // Text points into the string held by results, so it is valid only until GetFirstResult or
  // ProcessEnd clears that list.
  record.Text = results[nextResult].first.c_str();
  record.SegId = results[nextResult].second;
  ++nextResult;
  return &record;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* GetFunctionName(int32_t function) {
  return Valid(function) ? "Recorder" : "";
}

__attribute__((visibility("default"))) void* GetNextResult(int32_t function) {
  Log("next");
  return Valid(function) ? NextResult() : nullptr;
}

__attribute__((visibility("default"))) void* GetFirstResult(int32_t function) {
  Log("first");
  if (!Valid(function)) return nullptr;
  LogPlaces();
  std::set<std::u16string> misspelt = Misspelt();
  const char* segIdMode = std::getenv("VETTRA_FAKE_SEGID");
  // Results are built anew from the stored segments, so a second call starts the walk again. The
  // list is complete before NextResult hands out the first pointer into it.
  results.clear();
  nextResult = 0;
  for (const TStored& s : segments) {
    for (const std::u16string& w : Words(s.Target)) {
      std::u16string key = vettra::platform::ToLowerInvariant(w);
      if (!misspelt.count(key)) continue;
      void* segId = segIdMode && std::string(segIdMode) == "foreign"
                        ? reinterpret_cast<void*>(uintptr_t{0x7fffffff})
                        : s.SegId;
      results.emplace_back(key, segId);
    }
  }
  TellOutcome();
  // The wait comes after the outcome is written, so a host that stops waiting can already find the
  // records. 200 ms becomes 200000 microseconds.
  if (const char* sleep = std::getenv("VETTRA_FAKE_SLEEP")) usleep(std::atoi(sleep) * 1000);
  return NextResult();
}

__attribute__((visibility("default"))) void* ProcessSegment(int32_t function,
                                                            TQASegmentInfo segment) {
  if (!Valid(function)) return nullptr;
  if (std::getenv("VETTRA_FAKE_LOG")) {
    Log("segment " + std::to_string(reinterpret_cast<uintptr_t>(segment.SegId)) + " " +
        Show(segment.WSource) + " => " + Show(segment.WTarget) +
        (segment.Source || segment.Target ? " (8-bit texts too)" : ""));
  }
  segments.push_back({vettra::platform::ZeroTerminated(segment.WTarget).data(), segment.SegId});
  // Nothing is reported here; misspelt words come out only through the result walk.
  return nullptr;
}

#ifndef VETTRA_FAKE_PARTIAL
__attribute__((visibility("default"))) void ProcessEnd(int32_t function) {
  Log("end");
  if (!Valid(function)) return;
  segments.clear();
  results.clear();
}
#endif

__attribute__((visibility("default"))) void ProcessBegin(int32_t function, void*) {
  const char* review = std::getenv("VETTRA_QA_REVIEW");
  Log(std::string("begin review=") + (review ? review : "(unset)"));
  if (!Valid(function)) return;
  // Drops the segments of an earlier run, so that they are not checked again with the new ones.
  segments.clear();
}

__attribute__((visibility("default"))) void SetConfigFile(const char*) {}

__attribute__((visibility("default"))) TQAPluginDeclareInfo* GetDeclareInfo() {
  return &info;
}

__attribute__((visibility("default"))) int32_t GetNextFunction() {
  // Gives out function 1 once and then 0, which ends the walk. Before GetFirstFunction has set the
  // cursor, it also returns 0.
  if (currentFunc == 1) {
    ++currentFunc;
    return 1;
  }
  return 0;
}

__attribute__((visibility("default"))) int32_t GetFirstFunction() {
  currentFunc = 1;
  return GetNextFunction();
}

#ifndef VETTRA_FAKE_PARTIAL
__attribute__((visibility("default"))) const char16_t* GetDeclareName() {
  return u"Recorder";
}
#endif
}
