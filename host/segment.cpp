#include "host/segment.h"

namespace vettra::host {

void AppendText(TInlineText& text, std::string_view plain) {
  text.Text.append(plain);
}

void AppendMarkup(TInlineText& text, std::string_view fileText, std::string_view tagText) {
  TMarkup markup;
  markup.Begin = static_cast<uint32_t>(text.Text.size());
  text.Text.append(fileText);
  markup.End = static_cast<uint32_t>(text.Text.size());
  markup.TagText = tagText;
  text.Markup.push_back(std::move(markup));
}

}  // namespace vettra::host
