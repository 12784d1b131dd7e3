// gettext PO through gettext's own reader: msgid/msgstr, each plural form a segment.

#include <gettext-po.h>

#if defined(__SANITIZE_ADDRESS__)
#define VETTRA_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VETTRA_LEAK_SANITIZER 1
#endif
#endif
#ifdef VETTRA_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/input.h"
#include "host/input_error.h"
#include "host/po_syntax.h"
#include "host/temp_copy.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

// gettext's handlers carry no user data: the read in progress is found here. The host reads on
// one thread; thread_local keeps parallel test readers apart all the same.
struct TPoErrors {
  bool Failed = false;
  std::string Message;
  uint32_t Line = 0;
  std::vector<uint32_t> Duplicates;  // lines of definitions gettext dropped as duplicates
  std::jmp_buf Fatal;
};
thread_local TPoErrors* current = nullptr;

void Record(int severity, const char* filename, size_t lineno, const char* text) {
  TPoErrors* errors = current;
  if (!errors || severity == PO_SEVERITY_WARNING) return;
  if (!errors->Failed) {
    errors->Failed = true;
    errors->Message = text ? text : "syntax error";
    while (!errors->Message.empty() &&
           (errors->Message.back() == '\n' || errors->Message.back() == ' '))
      errors->Message.pop_back();
    for (char& c : errors->Message)
      if (c == '\n') c = ' ';
    errors->Line =
        filename && lineno != static_cast<size_t>(-1) ? static_cast<uint32_t>(lineno) : 0;
  }
  // The handler must not return from a fatal error.
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(errors->Fatal, 1);
}

void XError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int,
            const char* text) {
  Record(severity, filename, lineno, text);
}

void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int,
             const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
  // A second definition of a message is no reason to check neither: it is read again apart.
  if (current && severity == PO_SEVERITY_ERROR && text1 && lineno1 != static_cast<size_t>(-1) &&
      std::string_view(text1).starts_with("duplicate message definition")) {
    current->Duplicates.push_back(static_cast<uint32_t>(lineno1));
    return;
  }
  Record(severity, filename1, lineno1, text1);
}

// The context that sets a duplicate definition apart for gettext: "vettra:duplicate:LINE:"
// followed by the entry's own context, if any.
constexpr std::string_view kDuplicateMark = "vettra:duplicate:";

// The file's text with each duplicate definition (at the given lines) given a context of its
// own; msgstr keywords neither come nor go, so their lines still match the original file's.
std::string MarkDuplicates(std::string_view text, const std::vector<uint32_t>& duplicates) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  auto startsWith = [](std::string_view line, std::string_view word) {
    const size_t p = line.find_first_not_of(" \t");
    return p != std::string_view::npos && line.substr(p).starts_with(word);
  };
  std::vector<std::string> out(lines.begin(), lines.end());
  for (uint32_t duplicate : duplicates) {
    if (duplicate == 0 || duplicate > lines.size()) continue;
    const std::string mark = std::string(kDuplicateMark) + std::to_string(duplicate) + ":";
    size_t at = duplicate - 1;
    if (!startsWith(lines[at], "msgctxt") && at > 0 && startsWith(lines[at - 1], "msgctxt")) --at;
    if (startsWith(lines[at], "msgctxt")) {
      const size_t quote = out[at].find('"');
      if (quote != std::string::npos) out[at].insert(quote + 1, mark);
    } else {
      out[at] = "msgctxt \"" + mark + "\"\n" + out[at];
    }
  }
  std::string joined;
  for (size_t i = 0; i < out.size(); ++i) joined += out[i] + (i + 1 < out.size() ? "\n" : "");
  return joined;
}

// Where each line of the text starts.
std::vector<size_t> LineStarts(std::string_view text) {
  std::vector<size_t> starts = {0};
  for (size_t p = text.find('\n'); p != std::string_view::npos; p = text.find('\n', p + 1))
    starts.push_back(p + 1);
  return starts;
}

// The line of the msgid keyword at or before a msgstr line; `starts` are the text's line starts,
// found once for all the warnings of a file.
uint32_t MsgidLineBefore(std::string_view text, const std::vector<size_t>& starts,
                         uint32_t msgstrLine) {
  for (uint32_t line = std::min<uint32_t>(msgstrLine, starts.size()); line > 0; --line) {
    const size_t end = line < starts.size() ? starts[line] : text.size();
    std::string_view l = text.substr(starts[line - 1], end - starts[line - 1]);
    const size_t p = l.find_first_not_of(" \t");
    if (p != std::string_view::npos && l.substr(p).starts_with("msgid")) return line;
  }
  return msgstrLine;
}

const po_xerror_handler kHandler = {XError, XError2};

struct TPoFileDeleter {
  void operator()(po_file_t file) const { po_file_free(file); }
};
struct TIteratorDeleter {
  void operator()(po_message_iterator_t it) const { po_message_iterator_free(it); }
};

bool IsUtf8Name(const std::string& charset);

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The character sets that the file's header lines name, lower case ("charset=" anywhere).
std::vector<std::string> NamedCharsets(std::string_view bytes) {
  constexpr std::string_view kCharset = "charset=";
  std::vector<std::string> names;
  for (size_t p = bytes.find(kCharset); p != std::string_view::npos;
       p = bytes.find(kCharset, p + 1)) {
    std::string_view name = bytes.substr(p + kCharset.size());
    names.push_back(AsciiLower(name.substr(0, name.find_first_of(" ;\t\\\"\r\n"))));
  }
  return names;
}

// Whether gettext may read the file byte by byte. Its lexer otherwise passes every character
// through iconv, which takes most of its time. Its byte-wise mode (meant for old files, switched
// on by OLD_PO_FILE_INPUT) reads a UTF-8 file the same way, since no byte of a UTF-8 sequence
// can be taken for a quote or a backslash; iconv's only other work, the check of the encoding,
// is done here. Any header that names another character set keeps the careful reading.
bool CanReadBytewise(std::string_view bytes) {
  const std::vector<std::string> names = NamedCharsets(bytes);
  return !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return name == "utf-8" || name == "utf8";
  }) && platform::IsWellFormedUtf8(bytes);
}

// A header's character set in which the file cannot be read as gettext reads it (byte by byte
// for its quotes, backslashes and keywords), or in which its bytes are no text: an error naming
// the header line, since its words would otherwise vanish or be checked as garbage.
void RefuseUnreadableCharset(std::string_view bytes, const std::string& fileName) {
  constexpr std::string_view kCharset = "charset=";
  const auto lineOf = [&](size_t offset) {
    return static_cast<uint32_t>(1 + std::count(bytes.begin(), bytes.begin() + offset, '\n'));
  };
  for (size_t p = bytes.find(kCharset); p != std::string_view::npos;
       p = bytes.find(kCharset, p + 1)) {
    const size_t newline = bytes.rfind('\n', p);
    const size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
    if (bytes.substr(lineStart, p - lineStart).find("Content-Type:") == std::string_view::npos)
      continue;
    const std::string_view rest = bytes.substr(p + kCharset.size());
    const std::string charset(rest.substr(0, rest.find_first_of(" ;\t\\\"\r\n")));
    if (IsUtf8Name(charset) || !platform::CodePage::Exists(charset)) continue;
    const platform::CodePage codePage(charset);
    if (!codePage.IsAsciiCompatible()) {
      throw EInputError(
          fileName, lineOf(p),
          "the character set " + charset + " cannot be read: a PO file must be ASCII-compatible");
    }
    if (const size_t bad = codePage.FirstInvalid(bytes); bad != std::string_view::npos)
      throw EInputError(fileName, lineOf(bad), "not text in the character set " + charset);
  }
}

// Whether the bytes may hold a NUL: a raw one, or a backslash before an octal digit or an x.
// Runs of backslashes pair up from their start, as in a string: \\0 is a backslash and a 0.
bool MayHoldNul(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return true;
  for (size_t p = bytes.find('\\'); p != std::string_view::npos; p = bytes.find('\\', p)) {
    if (++p == bytes.size()) return false;
    if (bytes[p] == '\\') {
      ++p;
    } else if ((bytes[p] >= '0' && bytes[p] <= '7') || bytes[p] == 'x') {
      return true;
    }
  }
  return false;
}

// A NUL, raw or as an escape in a string (\0, \x00, \400: gettext keeps the low byte), would end
// the string in gettext's catalog and hide the rest of the text: an error naming its line.
void RefuseNul(std::string_view bytes, const std::string& fileName) {
  // Most files hold no such escape: one pass over the bytes, without the line-by-line walk.
  if (!MayHoldNul(bytes)) return;
  // In these character sets the second byte of a character may be a backslash, so escapes
  // cannot be told apart byte by byte; gettext's own lexer still sees raw NULs.
  const std::vector<std::string> names = NamedCharsets(bytes);
  const bool escapesReadable = std::none_of(names.begin(), names.end(), [](const std::string& n) {
    return n == "big5" || n == "big5-hkscs" || n == "gbk" || n == "gb18030" || n == "shift_jis" ||
           n == "johab";
  });
  auto hexDigit = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  uint32_t lineNumber = 0;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.find('\0') != std::string_view::npos)
      throw EInputError(fileName, lineNumber, "not text: a NUL byte");
    const size_t first = line.find_first_not_of(" \t");
    if (!escapesReadable || first == std::string_view::npos || line[first] == '#') continue;
    bool inString = false;
    for (size_t p = first; p < line.size(); ++p) {
      if (line[p] == '"') inString = !inString;
      if (!inString || line[p] != '\\' || ++p == line.size()) continue;
      unsigned value = 1;
      if (line[p] >= '0' && line[p] <= '7') {
        value = 0;
        for (size_t q = p; q < line.size() && q < p + 3 && line[q] >= '0' && line[q] <= '7'; ++q)
          value = value * 8 + static_cast<unsigned>(line[q] - '0');
      } else if (line[p] == 'x' && p + 1 < line.size() && hexDigit(line[p + 1]) >= 0) {
        value = 0;
        for (size_t q = p + 1; q < line.size() && hexDigit(line[q]) >= 0; ++q)
          value = (value * 16 + static_cast<unsigned>(hexDigit(line[q]))) & 0xFF;
      }
      if ((value & 0xFF) == 0)
        throw EInputError(fileName, lineNumber, "a string holds a NUL character (an escape of 0)");
    }
  }
}

// OLD_PO_FILE_INPUT set for the length of one read, unless the user has set it already.
class TBytewiseLexing {
 public:
  explicit TBytewiseLexing(bool aOn) : set_(aOn && !std::getenv(kName)) {
    if (set_) setenv(kName, "1", 1);
  }
  ~TBytewiseLexing() {
    if (set_) unsetenv(kName);
  }
  TBytewiseLexing(const TBytewiseLexing&) = delete;
  TBytewiseLexing& operator=(const TBytewiseLexing&) = delete;

 private:
  static constexpr const char* kName = "OLD_PO_FILE_INPUT";
  bool set_;
};

// gettext's reader keeps its state in globals, and the switch above is process-wide: one read
// at a time.
std::mutex gettextReader;

po_file_t ReadWithGettext(const std::string& path, bool bytewise, TPoErrors& errors) {
  std::lock_guard<std::mutex> oneRead(gettextReader);
  TBytewiseLexing lexing(bytewise);
#ifdef VETTRA_LEAK_SANITIZER
  // gettext's lexer keeps a copy of the file name that nothing frees (and a fatal error leaves
  // its stream behind): its leaks, not ours, so the leak checker looks away during the read.
  __lsan::ScopedDisabler leaksOfGettext;
#endif
  current = &errors;
  po_file_t volatile file = nullptr;  // volatile: it must survive the jump back
  if (setjmp(errors.Fatal) == 0) file = po_file_read(path.c_str(), &kHandler);
  current = nullptr;
  return file;
}

// The msgstr keywords in file order: the n-th one belongs to the n-th form of the messages as
// the reader returns them (obsolete entries are comments here and there).
struct TMsgstrLine {
  uint32_t Line = 0;
  // A flag line naming some format came since the last msgstr. Without one the entry cannot be
  // a format string, and gettext's own test for that is costly (a scan of its format names for
  // each name asked).
  bool MayBeFormat = false;
};

// The msgstr lines of each domain (gettext's default domain is "messages").
using TDomainLines = std::unordered_map<std::string, std::vector<TMsgstrLine>>;

TDomainLines MsgstrLines(std::string_view bytes) {
  TDomainLines domains;
  std::vector<TMsgstrLine>* lines = &domains["messages"];
  uint32_t lineNumber = 0;
  bool flagsSeen = false;  // since the last msgstr
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string_view::npos) continue;
    line.remove_prefix(p);
    if (line.substr(0, 2) == "#,") {
      flagsSeen = flagsSeen || line.find("format") != std::string_view::npos;
    } else if (line[0] == '"' || line[0] == '#') {
      continue;  // continuation strings and comments hold no keyword
    } else if (std::optional<std::string> domain = DomainDirective(line)) {
      lines = &domains[*domain];
    } else if (MsgstrKeywordEnd(line) != std::string_view::npos) {
      lines->push_back({lineNumber, flagsSeen});
      flagsSeen = false;
    }
  }
  return domains;
}

// The entries where translators put their names and addresses (GNOME's, KDE's and Qt's).
bool IsCreditsEntry(const char* msgid, const char* msgctxt) {
  static constexpr std::string_view kCredits[] = {"translator-credits",  "translator_credits",
                                                  "Your names",          "Your emails",
                                                  "NAME OF TRANSLATORS", "EMAIL OF TRANSLATORS"};
  for (std::string_view credits : kCredits)
    if (credits == msgid || (msgctxt && credits == msgctxt)) return true;
  return false;
}

// The one character of the header's X-Accelerator-Marker, 0 when it names none.
char16_t AcceleratorMarkerOf(const char* header) {
  if (!header) return 0;
  std::unique_ptr<char, decltype(&std::free)> field(po_header_field(header, "X-Accelerator-Marker"),
                                                    &std::free);
  if (!field) return 0;
  std::string_view value = field.get();
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (!platform::IsWellFormedUtf8(value)) return 0;
  const std::u16string marker = platform::Utf8ToUtf16(value);
  return marker.size() == 1 ? marker[0] : 0;
}

std::string CharsetOf(const char* header) {
  if (!header) return {};
  std::unique_ptr<char, decltype(&std::free)> field(po_header_field(header, "Content-Type"),
                                                    &std::free);
  if (!field) return {};
  std::string_view value = field.get();
  size_t p = value.find("charset=");
  if (p == std::string_view::npos) return {};
  value.remove_prefix(p + 8);
  size_t end = value.find_first_of(" ;\t\r\n");
  return std::string(value.substr(0, end));
}

bool IsUtf8Name(const std::string& charset) {
  const std::string lower = AsciiLower(charset);
  // "CHARSET" is the unfilled template value; ASCII is a subset of UTF-8.
  return lower.empty() || lower == "utf-8" || lower == "utf8" || lower == "charset" ||
         lower == "ascii" || lower == "us-ascii";
}

// The translations of a plural entry. gettext finds the n-th form by walking the n forms before it,
// so asking for each form in turn is quadratic in their number. Their number is found with a few
// such asks (doubling, then halving the gap), and the forms with the walk gettext's own does: they
// lie one after another in one block, each ending in a NUL.
std::vector<const char*> PluralForms(po_message_t message) {
  auto form = [&](size_t index) -> const char* {
    if (index > static_cast<size_t>(INT_MAX)) return nullptr;
    return po_message_msgstr_plural(message, static_cast<int>(index));
  };
  const char* first = form(0);
  if (!first) return {};
  size_t low = 1, high = 2;  // form low - 1 exists; form high - 1 is asked next
  while (form(high - 1)) {
    low = high;
    high *= 2;
  }
  while (high - low > 1) {  // the number of forms lies in [low, high)
    const size_t middle = low + (high - low) / 2;
    (form(middle - 1) ? low : high) = middle;
  }
  std::vector<const char*> forms;
  forms.reserve(low);
  for (const char* p = first; forms.size() < low; p += std::strlen(p) + 1) forms.push_back(p);
  return forms;
}

bool IsFormatString(po_message_t message) {
  for (const char* const* type = po_format_list(); *type; ++type)
    if (po_message_is_format(message, *type)) return true;
  return false;
}

}  // namespace

void ReadPo(const std::filesystem::path& path, std::string bytes, const std::string& fileName,
            uint32_t fileIndex, const TReadOptions& options, TReadResult& out) {
  RefuseUnreadableCharset(bytes, fileName);
  RefuseNul(bytes, fileName);
  // Editors write a byte-order mark that gettext refuses: it reads a copy without it.
  std::optional<TTempCopy> unmarked;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.erase(0, 3);
    try {
      unmarked.emplace(bytes);
    } catch (const ENorlith& error) {
      throw EInputError(fileName, 0, error.what());
    }
  }
  TDomainLines linesOfDomains = MsgstrLines(bytes);
  const bool bytewise = CanReadBytewise(bytes);
  std::string().swap(bytes);  // gettext holds the whole file again; one copy is enough
  TPoErrors errors;
  std::unique_ptr<struct po_file, TPoFileDeleter> file(
      ReadWithGettext(unmarked ? unmarked->Path().string() : path.string(), bytewise, errors));
  unmarked.reset();
  if (errors.Failed) throw EInputError(fileName, errors.Line, errors.Message);
  if (!file) throw EInputError(fileName, 0, "cannot open");

  // gettext keeps the first of several definitions of a message: the file is read again with
  // every later one under a context of its own, so that each is checked.
  std::string fileText;  // kept only when the file has duplicates
  std::vector<size_t> fileLineStarts;
  if (!errors.Duplicates.empty()) {
    fileText = platform::ReadWholeFile(path);
    if (fileText.starts_with("\xEF\xBB\xBF")) fileText.erase(0, 3);
    fileLineStarts = LineStarts(fileText);
    file.reset();
    TPoErrors again;
    try {
      const TTempCopy marked(MarkDuplicates(fileText, errors.Duplicates));
      file.reset(ReadWithGettext(marked.Path().string(), bytewise, again));
    } catch (const ENorlith& error) {
      throw EInputError(fileName, 0, error.what());
    }
    if (again.Failed || !again.Duplicates.empty())
      throw EInputError(fileName, errors.Duplicates.front(), "duplicate message definition");
    if (!file) throw EInputError(fileName, 0, "cannot open");
  }
  std::unordered_map<std::string, uint32_t> firstDefinitions;  // context and msgid: msgstr line

  for (const char* const* domain = po_file_domains(file.get()); domain && *domain; ++domain) {
    // gettext gives each domain's messages together, in file order within the domain.
    const std::vector<TMsgstrLine>& lines = linesOfDomains[*domain];
    size_t nextLine = 0;
    auto takeLine = [&]() -> uint32_t {
      return nextLine < lines.size() ? lines[nextLine++].Line : 0;
    };
    std::optional<platform::CodePage> codePage;
    // The header comes as a fresh copy that the caller frees.
    std::unique_ptr<char, decltype(&std::free)> header(
        const_cast<char*>(po_file_domain_header(file.get(), *domain)), &std::free);
    std::string charset = CharsetOf(header.get());
    const char16_t marker = AcceleratorMarkerOf(header.get());
    if (!IsUtf8Name(charset)) {
      if (!platform::CodePage::Exists(charset))
        throw EInputError(fileName, 0, "unknown character set " + charset);
      codePage.emplace(charset);
    }
    auto text = [&](const char* s) -> std::string {
      if (!s) return {};
      return codePage ? platform::Utf16ToUtf8(codePage->ToUtf16(s)) : std::string(s);
    };

    // Counted first, so that the segments are held in a vector of their size and not of
    // the next power of two.
    size_t forms = 0;
    {
      std::unique_ptr<struct po_message_iterator, TIteratorDeleter> counter(
          po_message_iterator(file.get(), *domain));
      while (po_message_t message = po_next_message(counter.get())) {
        forms += po_message_msgid_plural(message) ? PluralForms(message).size() : 1;
      }
    }
    out.Segments.reserve(out.Segments.size() + forms);

    std::unique_ptr<struct po_message_iterator, TIteratorDeleter> it(
        po_message_iterator(file.get(), *domain));
    while (po_message_t message = po_next_message(it.get())) {
      if (po_message_is_obsolete(message)) continue;
      const char* msgid = po_message_msgid(message);
      const char* msgctxt = po_message_msgctxt(message);
      const char* msgidPlural = po_message_msgid_plural(message);
      std::string ownContext;  // a duplicate's context without its mark
      uint32_t duplicateLine = 0;
      if (msgctxt && std::string_view(msgctxt).starts_with(kDuplicateMark)) {
        std::string_view rest = std::string_view(msgctxt).substr(kDuplicateMark.size());
        const size_t colon = rest.find(':');
        duplicateLine = static_cast<uint32_t>(
            std::strtoul(std::string(rest.substr(0, colon)).c_str(), nullptr, 10));
        ownContext = std::string(rest.substr(colon + 1));
        msgctxt = ownContext.empty() ? nullptr : ownContext.c_str();
      }
      if (!fileText.empty()) {
        const std::string key = (msgctxt ? std::string(msgctxt) : std::string()) + '\x04' + msgid;
        const uint32_t msgstrLine = nextLine < lines.size() ? lines[nextLine].Line : 0;
        if (duplicateLine == 0) {
          firstDefinitions.emplace(key, msgstrLine);
        } else {
          auto first = firstDefinitions.find(key);
          out.Warnings.push_back(
              fileName + ":" + std::to_string(duplicateLine) + ": duplicate message definition" +
              (first != firstDefinitions.end()
                   ? ", first defined at line " +
                         std::to_string(MsgidLineBefore(fileText, fileLineStarts, first->second))
                   : std::string()) +
              "; both are checked");
        }
      }
      if (msgid[0] == '\0' && !msgctxt) {  // the header entry
        takeLine();
        continue;
      }
      if (IsCreditsEntry(msgid, msgctxt)) {
        // The translators' names: skipped as an untranslated entry is.
        const size_t entryForms = msgidPlural ? PluralForms(message).size() : 1;
        for (size_t form = 0; form < entryForms; ++form) takeLine();
        out.Skipped += static_cast<uint32_t>(entryForms);
        continue;
      }
      const bool flagged =
          nextLine < lines.size() && lines[nextLine].MayBeFormat && IsFormatString(message);
      // Most entries are named by their msgid, which is also the source of their one segment.
      const bool idIsSource = !msgctxt && !msgidPlural;
      std::string id = msgctxt      ? text(msgctxt) + " | " + text(msgid)
                       : idIsSource ? ""
                                    : text(msgid);
      // gettext frees no message's context: each would stay behind as a small block in the
      // middle of the freed catalog, and keep its memory from being used again.
      if (po_message_msgctxt(message)) po_message_set_msgctxt(message, nullptr);
      const bool leftOut = options.SkipFuzzy && po_message_is_fuzzy(message);
      // A translator's "# vettra-qa: ..." comments speak for every form of the entry.
      TSuppression suppression;
      bool suppressed = false;
      // gettext joins the comments into a new block at every call and never frees it; only the
      // empty answer is a literal.
      if (const char* comments = po_message_comments(message); comments && *comments) {
        suppressed = ReadSuppression(text(comments), suppression);
        std::free(const_cast<char*>(comments));
      }
      auto add = [&](const char* source, const char* target, std::string part) {
        uint32_t line = takeLine();
        if (!target || target[0] == '\0') {
          ++out.Skipped;
          return;
        }
        if (leftOut) {
          ++out.Skipped;
          ++out.SkippedFuzzy;
          return;
        }
        TSegment segment;
        segment.FileIndex = fileIndex;
        segment.Id = id;
        segment.IdIsSource = idIsSource;
        segment.Part = std::move(part);
        segment.Line = line;
        segment.FormatFlagged = flagged;
        segment.AcceleratorMarker = marker;
        AppendText(segment.Source, text(source));
        AppendText(segment.Target, text(target));
        if (suppressed) {
          out.Suppressions.push_back(suppression);
          out.Suppressions.back().Segment = out.Segments.size();
        }
        out.Segments.push_back(std::move(segment));
      };
      if (!msgidPlural) {
        add(msgid, po_message_msgstr(message), {});
      } else {
        const std::vector<const char*> forms = PluralForms(message);
        for (size_t form = 0; form < forms.size(); ++form)
          add(form == 0 ? msgid : msgidPlural, forms[form], "msgstr[" + std::to_string(form) + "]");
      }
    }
  }
}

}  // namespace vettra::host
