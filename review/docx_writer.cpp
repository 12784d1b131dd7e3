#include "review/docx_writer.h"

#include <zip.h>

#include <cstdio>
#include <memory>

#include "common/norlith_error.h"
#include "platform/text.h"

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
    xml += R"(<w:p><w:r><w:t xml:space="preserve">)";
    AppendXmlText(xml, paragraph);
    xml += "</w:t></w:r></w:p>";
  }
  xml += kSection;
  xml += "</w:body></w:document>";
  return xml;
}

[[noreturn]] void Fail(zip_error_t* aError) {
  throw ENorlith(std::string("Cannot build the document: ") + zip_error_strerror(aError));
}

// An error of libzip's own, finished before the exception leaves.
[[noreturn]] void FailWith(int aZipCode, int aSystemCode) {
  zip_error_t error;
  zip_error_init_with_code(&error, aZipCode);
  error.sys_err = aSystemCode;
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  throw ENorlith("Cannot build the document: " + reason);
}

struct TZipSourceFree {
  void operator()(zip_source_t* aSource) const { zip_source_free(aSource); }
};
using TZipSource = std::unique_ptr<zip_source_t, TZipSourceFree>;

// Adds a part whose bytes stay alive until the archive is closed.
void AddPart(zip_t* aArchive, const char* aName, const std::string& aBytes) {
  zip_source_t* source = zip_source_buffer(aArchive, aBytes.data(), aBytes.size(), 0);
  if (source == nullptr) Fail(zip_get_error(aArchive));  // the archive keeps and frees its error
  zip_int64_t index = zip_file_add(aArchive, aName, source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    Fail(zip_get_error(aArchive));
  }
  if (zip_set_file_compression(aArchive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
    Fail(zip_get_error(aArchive));
}

std::string ReadAll(zip_source_t* aSource) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(aSource, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(aSource) != 0) {
    Fail(zip_source_error(aSource));
  }
  std::string bytes(stat.size, '\0');
  zip_int64_t read = zip_source_read(aSource, bytes.data(), bytes.size());
  zip_source_close(aSource);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) FailWith(ZIP_ER_READ, 0);
  return bytes;
}

}  // namespace

std::string DocxPackage(const std::vector<std::u16string>& aParagraphs) {
  const std::string contentTypes = kContentTypes;
  const std::string relationships = kPackageRelationships;
  const std::string document = DocumentXml(aParagraphs);

  zip_error_t error;
  zip_error_init(&error);
  // Errors of these two calls land in `error`, which holds no text until it is asked for one.
  // The archive is built in memory; the source outlives the archive so its bytes can be read.
  TZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) FailWith(zip_error_code_zip(&error), zip_error_code_system(&error));
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer.get());  // the reference zip_open_from_source did not take
    FailWith(zip_error_code_zip(&error), zip_error_code_system(&error));
  }
  try {
    AddPart(archive, "[Content_Types].xml", contentTypes);
    AddPart(archive, "_rels/.rels", relationships);
    AddPart(archive, "word/document.xml", document);
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  if (zip_close(archive) != 0) {
    int zipCode = zip_error_code_zip(zip_get_error(archive));
    int systemCode = zip_error_code_system(zip_get_error(archive));
    zip_discard(archive);
    FailWith(zipCode, systemCode);
  }
  return ReadAll(buffer.get());
}

}  // namespace vettra
