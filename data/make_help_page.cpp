// Writes the help page with its list of exclusion options made from the option table, so that
// the page names every option the program has: make_help_page TEMPLATE OUTPUT...

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "model/exclusion_options.h"

namespace {

constexpr std::string_view kMarker = "<!-- exclusion option rows -->";

std::string Html(std::string_view aText) {
  std::string html;
  for (char c : aText) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

std::string OptionRows() {
  std::string rows;
  for (const vettra::TExclusionOptionInfo& option : vettra::kExclusionOptions) {
    rows += "  <tr><td>" + Html(option.Caption) + "</td><td>" + Html(option.HelpText) +
            "</td><td>" + (vettra::kDefaultSpellerOptions.Contains(option.Option) ? "on" : "off") +
            "</td></tr>\n";
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_help_page TEMPLATE OUTPUT...\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  if (!in) {
    std::cerr << "make_help_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string text = page.str();
  // The marker stands alone on its line, which the rows take.
  const std::size_t at = text.find(kMarker);
  if (at == std::string::npos) {
    std::cerr << "make_help_page: " << argv[1] << " has no line " << kMarker << "\n";
    return 1;
  }
  const std::size_t lineStart = text.rfind('\n', at) + 1;
  const std::size_t lineEnd = text.find('\n', at);
  text.replace(lineStart,
               lineEnd == std::string::npos ? std::string::npos : lineEnd + 1 - lineStart,
               OptionRows());
  for (int i = 2; i < argc; ++i) {
    std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::cerr << "make_help_page: cannot write " << argv[i] << "\n";
      return 1;
    }
  }
  return 0;
}
