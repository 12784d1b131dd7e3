/*
 * Builds a .docx in memory from plain paragraphs. DocumentXml wraps each text in a paragraph with
 * one run, AppendXmlText makes its characters fit for XML, and DocxPackage zips the result with
 * two fixed parts that tell a reader where the document is and what type it has.
 */
#include "review/docx_writer.h"

#include "platform/text.h"
#include "review/zip_package.h"

namespace vettra {
namespace {

constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

// The target here, the part name in the content types and the entry name given to ZipPackage must
// stay the same path, or a reader does not find the document.
constexpr const char* kPackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// A4 with margins of one inch, so the page looks as a new document does.
constexpr const char* kSection =
    R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
    R"(</w:sectPr>)";

// Characters XML 1.0 cannot hold (most controls, U+FFFE, U+FFFF) would make the package
// unreadable; they become U+FFFD. Lone surrogates become U+FFFD in the UTF-8 conversion.
void AppendXmlText(std::string& aOut, std::u16string_view aText) {
  std::u16string clean(aText);
  for (char16_t& c : clean) {
    bool allowed = c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == 0x09 || c == 0x0A || c == 0x0D);
    if (!allowed) c = 0xFFFD;
  }
  // Working on single bytes is sound: in UTF-8 the bytes of a longer character are 0x80 or above
  // and never equal one of these three. Quotes stay as they are, since the text goes into element
  // content, not attributes.
  for (char c : platform::Utf16ToUtf8(clean)) {
    switch (c) {
      case '&':
        aOut += "&amp;";
        break;
      case '<':
        aOut += "&lt;";
        break;
      case '>':
        aOut += "&gt;";
        break;
      default:
        aOut += c;
    }
  }
}

std::string DocumentXml(const std::vector<std::u16string>& aParagraphs) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
  for (const std::u16string& paragraph : aParagraphs) {
    // Without xml:space="preserve" a word processor may drop spaces at the start and end of the
    // text.
    xml += R"(<w:p><w:r><w:t xml:space="preserve">)";
    AppendXmlText(xml, paragraph);
    xml += "</w:t></w:r></w:p>";
  }
  // The section properties must be the last child of the body; with no paragraphs they are its
  // only content.
  xml += kSection;
  xml += "</w:body></w:document>";
  return xml;
}

}  // namespace

std::string DocxPackage(const std::vector<std::u16string>& aParagraphs) {
  return ZipPackage({{"[Content_Types].xml", kContentTypes},
                     {"_rels/.rels", kPackageRelationships},
                     {"word/document.xml", DocumentXml(aParagraphs)}});
}

}  // namespace vettra
