#include "host/xml_support.h"

#include <algorithm>
#include <cstdlib>

#include "host/input_error.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

// XML in UTF-16 is turned into UTF-8 first, so that offsets count the bytes the lines are
// counted in.
std::string AsUtf8(std::string&& owned) {
  std::string_view bytes = owned;
  auto unit = [&](size_t i, bool little) {
    auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    return static_cast<char16_t>(lo | (hi << 8));
  };
  auto from16 = [&](size_t start, bool little) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) text.push_back(unit(i, little));
    return platform::Utf16ToUtf8(text);
  };
  if (bytes.size() >= 2) {
    auto b0 = static_cast<unsigned char>(bytes[0]);
    auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return from16(2, true);
    if (b0 == 0xFE && b1 == 0xFF) return from16(2, false);
    if (b0 == '<' && b1 == 0) return from16(0, true);
    if (b0 == 0 && b1 == '<') return from16(0, false);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  return std::move(owned);
}

// The encoding the XML declaration names, empty when it names none.
std::string DeclaredEncoding(std::string_view text) {
  if (!text.starts_with("<?xml")) return {};
  const std::string_view declaration = text.substr(0, text.find("?>"));
  size_t p = declaration.find("encoding");
  if (p == std::string_view::npos) return {};
  p = declaration.find_first_not_of(" \t\r\n", p + 8);
  if (p == std::string_view::npos || declaration[p] != '=') return {};
  p = declaration.find_first_not_of(" \t\r\n", p + 1);
  if (p == std::string_view::npos || (declaration[p] != '"' && declaration[p] != '\'')) return {};
  const size_t end = declaration.find(declaration[p], p + 1);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(p + 1, end - p - 1));
}

bool NamesUtf8(const std::string& encoding) {
  std::string lower = encoding;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // ASCII is a part of UTF-8.
  return lower.empty() || lower == "utf-8" || lower == "utf8" || lower == "us-ascii" ||
         lower == "ascii";
}

// The text as UTF-8 in whatever encoding the file declares; a declared encoding that cannot be
// read, or bytes that are no text in it, refuse the file rather than be checked as garbage.
std::string DecodedXml(std::string bytes, const std::string& fileName) {
  const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                      bytes.starts_with("\xFE\xFF") ||
                      (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0));
  std::string text = AsUtf8(std::move(bytes));
  const std::string encoding = DeclaredEncoding(text);
  // A file in UTF-16 shows it by its first bytes, whatever its declaration says.
  if (marked || NamesUtf8(encoding)) return text;
  if (!platform::CodePage::Exists(encoding))
    throw EInputError(fileName, 1, "the declared encoding " + encoding + " is not known");
  const platform::CodePage codePage(encoding);
  if (!codePage.IsAsciiCompatible()) {
    throw EInputError(fileName, 1,
                      "declares the encoding " + encoding + ", which its bytes are not in");
  }
  if (const size_t bad = codePage.FirstInvalid(text); bad != std::string::npos) {
    const auto line = static_cast<uint32_t>(1 + std::count(text.begin(), text.begin() + bad, '\n'));
    throw EInputError(fileName, line, "not text in the declared encoding " + encoding);
  }
  return platform::Utf16ToUtf8(codePage.ToUtf16(text));
}

struct TStringWriter : pugi::xml_writer {
  std::string Text;
  void write(const void* data, size_t size) override {
    Text.append(static_cast<const char*>(data), size);
  }
};

std::string OpeningTag(pugi::xml_node element) {
  std::string text = "<";
  text += element.name();
  for (pugi::xml_attribute attribute : element.attributes()) {
    text += ' ';
    text += attribute.name();
    text += "=\"";
    for (const char* p = attribute.value(); *p; ++p) {
      switch (*p) {
        case '"':
          text += "&quot;";
          break;
        case '<':
          text += "&lt;";
          break;
        case '&':
          text += "&amp;";
          break;
        default:
          text += *p;
      }
    }
    text += '"';
  }
  text += '>';
  return text;
}

std::string WholeElement(pugi::xml_node element) {
  TStringWriter writer;
  element.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.Text;
}

// Walks the content with a stack of its own, so that nesting of any depth is read, its text
// checked, without the recursion that a deep file would run out of stack with.
void Collect(pugi::xml_node element, TInlineClassifier classify, TInlineText& out) {
  std::vector<pugi::xml_node> open;  // the containers whose content is being walked
  pugi::xml_node child = element.first_child();
  for (;;) {
    if (!child) {
      if (open.empty()) return;
      const pugi::xml_node done = open.back();
      open.pop_back();
      const std::string close = std::string("</") + done.name() + ">";
      AppendMarkup(out, close, close);
      child = done.next_sibling();
      continue;
    }
    switch (child.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        AppendText(out, child.value());
        break;
      case pugi::node_element: {
        const std::string name = child.name();
        if (classify(child) == TInlineRole::Container) {
          AppendMarkup(out, OpeningTag(child), "<" + name + ">");
          open.push_back(child);
          child = child.first_child();
          continue;
        }
        AppendMarkup(out, WholeElement(child), "<" + name + "/>");
        break;
      }
      default:  // comments and processing instructions are not text
        break;
    }
    child = child.next_sibling();
  }
}

// The offset of the first character reference to U+0000 outside comments, CDATA sections and
// processing instructions, or npos. XML allows no such character, yet the parser would put it
// into the text, where it would end the string and hide all that follows.
size_t FirstNulReference(std::string_view text) {
  for (size_t p = text.find_first_of("<&"); p != std::string_view::npos;
       p = text.find_first_of("<&", p + 1)) {
    if (text[p] == '<') {
      std::string_view end = text.compare(p, 4, "<!--") == 0        ? "-->"
                             : text.compare(p, 9, "<![CDATA[") == 0 ? "]]>"
                             : text.compare(p, 2, "<?") == 0        ? "?>"
                                                                    : "";
      if (!end.empty()) {
        p = text.find(end, p + 2);
        if (p == std::string_view::npos) return p;
      }
      continue;
    }
    if (text.compare(p, 2, "&#") != 0) continue;
    const bool hex = p + 2 < text.size() && text[p + 2] == 'x';
    size_t q = p + (hex ? 3 : 2);
    uint32_t value = 0;  // wraps as the parser's does
    const size_t digits = q;
    for (; q < text.size(); ++q) {
      const char c = text[q];
      if (c >= '0' && c <= '9') {
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(c - '0');
      } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
        value = value * 16 + static_cast<uint32_t>((c | 0x20) - 'a' + 10);
      } else {
        break;
      }
    }
    if (q > digits && q < text.size() && text[q] == ';' && value == 0) return p;
  }
  return std::string_view::npos;
}

}  // namespace

TXmlDocument::TXmlDocument(std::string bytes, const std::string& fileName)
    : fileName_(fileName), text_(DecodedXml(std::move(bytes), fileName)) {
  lineStarts_.push_back(0);
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\n') lineStarts_.push_back(static_cast<uint32_t>(i + 1));
  if (const size_t nul = FirstNulReference(text_); nul != std::string_view::npos) {
    throw EInputError(fileName, LineOfOffset(nul),
                      "malformed XML: a character reference to U+0000, which XML does not allow");
  }
  // In place: the document's strings point into text_, which lives as long as it does.
  pugi::xml_parse_result result = doc_.load_buffer_inplace(
      text_.data(), text_.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!result) {
    throw EInputError(fileName,
                      LineOfOffset(static_cast<size_t>(std::max<ptrdiff_t>(0, result.offset))),
                      std::string("malformed XML: ") + result.description());
  }
  if (!Root()) throw EInputError(fileName, 0, "malformed XML: no root element");
}

uint32_t TXmlDocument::LineOfOffset(size_t offset) const {
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  return static_cast<uint32_t>(it - lineStarts_.begin());
}

uint32_t TXmlDocument::ContentOffset(pugi::xml_node element) const {
  const pugi::xml_node first = element.first_child();
  const ptrdiff_t offset = first.offset_debug();
  if (offset <= 0) return 0;
  // The parser gives the value of text and the name of an element: back to their markup.
  const ptrdiff_t back = first.type() == pugi::node_cdata     ? 9  // <![CDATA[
                         : first.type() == pugi::node_element ? 1  // <
                                                              : 0;
  return static_cast<uint32_t>(std::max<ptrdiff_t>(0, offset - back));
}

uint32_t TXmlDocument::LineOf(pugi::xml_node node) const {
  ptrdiff_t offset = node.offset_debug();
  return offset < 0 ? 0 : LineOfOffset(static_cast<size_t>(offset));
}

std::string_view LocalName(pugi::xml_node node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node ChildElement(pugi::xml_node node, std::string_view localName) {
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && LocalName(child) == localName) return child;
  return {};
}

std::string_view AttributeValue(pugi::xml_node node, std::string_view localName) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
      // Namespace declarations are no attributes of the content.
      if (name.substr(0, colon) == "xmlns") continue;
      name = name.substr(colon + 1);
    }
    if (name == localName) return attribute.value();
  }
  return {};
}

std::string XmlFileText(std::string bytes) {
  // As the reader decoded it; a file it refused has no places to find.
  try {
    return DecodedXml(std::move(bytes), {});
  } catch (const std::exception&) {
    return {};
  }
}

namespace {

// The end of the markup that starts at raw[p] ('<'): a comment, CDATA section, processing
// instruction or tag; npos when it does not end.
size_t MarkupEnd(std::string_view raw, size_t p) {
  for (std::string_view open : {"<!--", "<![CDATA[", "<?"}) {
    if (raw.compare(p, open.size(), open) != 0) continue;
    const std::string_view close = open[1] == '!' ? (open[2] == '-' ? "-->" : "]]>") : "?>";
    const size_t end = raw.find(close, p + open.size());
    return end == std::string_view::npos ? end : end + close.size();
  }
  for (char quote = 0; ++p < raw.size();) {
    if (quote) {
      if (raw[p] == quote) quote = 0;
    } else if (raw[p] == '"' || raw[p] == '\'') {
      quote = raw[p];
    } else if (raw[p] == '>') {
      return p + 1;
    }
  }
  return std::string_view::npos;
}

// The end of the whole element whose start tag begins at raw[p].
size_t ElementEnd(std::string_view raw, size_t p) {
  int depth = 0;
  while (p < raw.size()) {
    const size_t end = MarkupEnd(raw, p);
    if (end == std::string_view::npos) return end;
    const std::string_view tag = raw.substr(p, end - p);
    if (tag.starts_with("</")) {
      --depth;
    } else if (!tag.starts_with("<!") && !tag.starts_with("<?") && !tag.ends_with("/>")) {
      ++depth;
    }
    if (depth <= 0) return end;
    p = raw.find('<', end);
  }
  return std::string_view::npos;
}

// The UTF-8 length of the character an entity reference raw[p, end) ('&' to ';') stands for.
size_t EntityLength(std::string_view reference) {
  if (reference.size() < 3 || reference[1] != '#') return 1;  // &amp; &lt; &gt; &quot; &apos;
  const bool hex = reference[2] == 'x';
  const uint32_t value = static_cast<uint32_t>(
      std::strtoul(std::string(reference.substr(hex ? 3 : 2)).c_str(), nullptr, hex ? 16 : 10));
  return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

}  // namespace

size_t XmlFileOffsetFrom(std::string_view raw, const TInlineText& target, size_t offset,
                         TXmlOffsetWalk& walk) {
  constexpr size_t npos = std::string_view::npos;
  if (walk.Decoded == 0 && walk.Raw >= raw.size()) return npos;  // the file changed since read
  size_t& r = walk.Raw;
  size_t& d = walk.Decoded;
  // A walk that once lost its way stays lost.
  auto lost = [&] {
    r = npos;
    return npos;
  };
  while (d < offset) {
    if (r >= raw.size()) return lost();
    if (raw.compare(r, 4, "<!--") == 0 || raw.compare(r, 2, "<?") == 0) {
      r = MarkupEnd(raw, r);  // comments and processing instructions are not in the text
      if (r == npos) return lost();
      continue;
    }
    if (walk.Markup < target.Markup.size() && target.Markup[walk.Markup].Begin == d) {
      // A run of inline markup: the tag, or a code element whole, stands for the run.
      const TMarkup& markup = target.Markup[walk.Markup];
      if (raw[r] != '<') return lost();
      const std::string_view shown =
          std::string_view(target.Text).substr(markup.Begin, markup.End - markup.Begin);
      const bool whole = shown.ends_with("/>") ||
                         (!shown.starts_with("</") && shown.find("</") != std::string_view::npos);
      const size_t start = r;
      r = whole ? ElementEnd(raw, r) : MarkupEnd(raw, r);
      if (r == npos) return lost();
      d = markup.End;
      ++walk.Markup;
      // An empty container written <g/> stands for its opening and its closing tag.
      if (!whole && raw.substr(start, r - start).ends_with("/>") &&
          walk.Markup < target.Markup.size() && target.Markup[walk.Markup].Begin == d) {
        d = target.Markup[walk.Markup].End;
        ++walk.Markup;
      }
      continue;
    }
    if (raw.compare(r, 9, "<![CDATA[") == 0) {
      const size_t end = raw.find("]]>", r + 9);
      if (end == npos) return lost();
      // Inside the section: the walk stays at its start for the offsets after this one.
      if (d + (end - r - 9) >= offset) return r + 9 + (offset - d);
      d += end - r - 9;
      r = end + 3;
    } else if (raw[r] == '<') {
      return lost();  // a tag the collected text does not have
    } else if (raw[r] == '&') {
      const size_t end = raw.find(';', r);
      if (end == npos) return lost();
      d += EntityLength(raw.substr(r, end + 1 - r));
      r = end + 1;
    } else if (raw[r] == '\r' && r + 1 < raw.size() && raw[r + 1] == '\n') {
      ++r;  // a CR LF line end is one line feed in the text
    } else {
      ++r;
      ++d;
    }
  }
  if (d != offset || r >= raw.size()) return d == offset ? r : npos;
  // The word itself may follow a comment or open a CDATA section.
  size_t at = r;
  while (at < raw.size() && (raw.compare(at, 4, "<!--") == 0 || raw.compare(at, 2, "<?") == 0))
    at = MarkupEnd(raw, at);
  if (at < raw.size() && raw.compare(at, 9, "<![CDATA[") == 0) at += 9;
  return at;
}

size_t XmlFileOffset(std::string_view raw, size_t contentOffset, const TInlineText& target,
                     size_t offset) {
  TXmlOffsetWalk walk{contentOffset};
  return XmlFileOffsetFrom(raw, target, offset, walk);
}

TInlineText CollectInline(pugi::xml_node element, TInlineClassifier classify) {
  TInlineText text;
  Collect(element, classify, text);
  return text;
}

}  // namespace vettra::host
