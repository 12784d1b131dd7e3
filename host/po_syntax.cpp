#include "host/po_syntax.h"

namespace vettra::host {

namespace {

bool IsKeywordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || c == '_';
}

// The end of the string that starts at line[p] (a quote), past its closing quote.
size_t StringEnd(std::string_view line, size_t p) {
  for (++p; p < line.size(); ++p) {
    if (line[p] == '\\') {
      ++p;
    } else if (line[p] == '"') {
      return p + 1;
    }
  }
  return line.size();
}

// Calls aToken(start, end) for every keyword outside strings until it answers true; the
// position where it did, or npos.
template <typename Token>
size_t FindKeyword(std::string_view line, Token aToken) {
  for (size_t p = 0; p < line.size();) {
    const char c = line[p];
    if (c == '#') return std::string_view::npos;  // a comment runs to the end of the line
    if (c == '"') {
      p = StringEnd(line, p);
    } else if (IsKeywordCharacter(c)) {
      size_t end = p;
      while (end < line.size() && IsKeywordCharacter(line[end])) ++end;
      if (aToken(p, end)) return p;
      p = end;
    } else {
      ++p;
    }
  }
  return std::string_view::npos;
}

}  // namespace

size_t MsgstrKeywordEnd(std::string_view line) {
  size_t keywordEnd = std::string_view::npos;
  FindKeyword(line, [&](size_t start, size_t end) {
    if (line.substr(start, end - start) != "msgstr") return false;
    keywordEnd = end;
    if (end < line.size() && line[end] == '[') {
      const size_t close = line.find(']', end);
      keywordEnd = close == std::string_view::npos ? line.size() : close + 1;
    }
    return true;
  });
  return keywordEnd;
}

std::optional<std::string> DomainDirective(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line.substr(first, 6) != "domain") return std::nullopt;
  const size_t quote = line.find_first_not_of(" \t", first + 6);
  if (quote == first + 6 || quote == std::string_view::npos || line[quote] != '"')
    return std::nullopt;
  const size_t end = StringEnd(line, quote);
  return std::string(line.substr(quote + 1, end - quote - 2));
}

}  // namespace vettra::host
