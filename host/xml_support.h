#pragma once

// What the XML readers share: parsing with line numbers, names without namespace prefixes, and
// the walk over inline content that turns markup into tag text.

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/segment.h"

namespace vettra::host {

class TXmlDocument {
 public:
  // Parses the bytes in place; throws EInputError naming the file and the line of the first
  // fault.
  TXmlDocument(std::string bytes, const std::string& fileName);

  pugi::xml_node Root() const { return doc_.document_element(); }
  // The line on which the node starts, 0 when unknown.
  uint32_t LineOf(pugi::xml_node node) const;
  uint32_t LineOfOffset(size_t offset) const;
  // The byte offset in the file's text where the element's content starts; 0 when unknown.
  uint32_t ContentOffset(pugi::xml_node element) const;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::string text_;  // UTF-8; the document's strings point into it
  std::vector<uint32_t> lineStarts_;
  pugi::xml_document doc_;
};

// The element's name without its namespace prefix.
std::string_view LocalName(pugi::xml_node node);
// The first child element of that local name.
pugi::xml_node ChildElement(pugi::xml_node node, std::string_view localName);
// The value of the attribute of that local name ("lang" finds xml:lang); empty when missing.
std::string_view AttributeValue(pugi::xml_node node, std::string_view localName);

// How an inline element is passed: a container keeps its content as text between an opening
// and a closing tag; code (placeholders, native codes, protected content) becomes one tag.
enum class TInlineRole { Container, Code };
using TInlineClassifier = TInlineRole (*)(pugi::xml_node element);

// The inline content of a source, target or seg element, at any depth of nesting.
TInlineText CollectInline(pugi::xml_node element, TInlineClassifier classify);

// The file's bytes as the XML reader counts its offsets: UTF-8, without a byte-order mark.
std::string XmlFileText(std::string bytes);

// The offset in `fileText` (as XmlFileText gives it) of byte `offset` of a target's collected
// text, whose content starts at `contentOffset`: the raw text is walked with its entities,
// line ends, CDATA sections, comments and inline tags as the collected text has them. npos when
// the two do not agree.
size_t XmlFileOffset(std::string_view fileText, size_t contentOffset, const TInlineText& target,
                     size_t offset);
// The same walk, resumed where it stopped for an earlier offset, so that the places of many
// words of one target cost one walk over it; offsets must come in ascending order.
struct TXmlOffsetWalk {
  size_t Raw = 0;  // in the file text; starts at the content's offset
  size_t Decoded = 0;
  size_t Markup = 0;  // the next markup run of the target
};
size_t XmlFileOffsetFrom(std::string_view fileText, const TInlineText& target, size_t offset,
                         TXmlOffsetWalk& walk);

}  // namespace vettra::host
