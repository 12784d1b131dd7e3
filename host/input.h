#pragma once

// Reading bilingual files: the format by extension or by name, each reader filling segments.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/segment.h"
#include "host/suppression.h"

namespace vettra::host {

enum class TInputFormat { Xliff, Po, Tmx, Tsv };

// "xliff", "po", "tmx", "tsv" (and a few synonyms); nullopt for an unknown name.
std::optional<TInputFormat> FormatFromName(std::string_view name);
// By the file's extension; nullopt when it says nothing.
std::optional<TInputFormat> FormatFromPath(const std::filesystem::path& path);
const char* FormatName(TInputFormat format);
// The extension, in any case, is `extension` (without the dot).
bool HasExtension(const std::filesystem::path& path, std::string_view extension);
// A PO template (.pot): its entries hold no translation.
bool IsTemplatePath(const std::filesystem::path& path);

struct TReadOptions {
  std::string SourceLang;  // TMX: the source language; empty takes the header's srclang
  std::string TargetLang;  // TMX: the target language; empty takes the one other language
  bool SkipFuzzy = false;  // PO: entries marked fuzzy are left out, counted as skipped
};

struct TReadResult {
  TSegmentStore Segments;
  uint32_t Skipped = 0;               // units or entries with no target text, or left out fuzzy
  uint32_t SkippedFuzzy = 0;          // of those, the fuzzy ones (--skip-fuzzy)
  uint32_t NotTranslated = 0;         // units marked not to translate (XLIFF translate="no")
  std::vector<std::string> Warnings;  // "file:line: what", read on all the same
  std::vector<TSuppression> Suppressions;  // the entries' own directives, by segment
};

// The readers. `fileName` names the file in messages; every failure is an EInputError. The
// XML readers take the bytes over and parse them in place.
void ReadXliff(std::string bytes, const std::string& fileName, uint32_t fileIndex,
               TReadResult& out);
void ReadTmx(std::string bytes, const std::string& fileName, uint32_t fileIndex,
             const TReadOptions& options, TReadResult& out);
void ReadTsv(std::string_view bytes, const std::string& fileName, uint32_t fileIndex,
             TReadResult& out);
// gettext's reader works on the file itself; `bytes` are its contents, read for the lines and
// released before gettext reads.
void ReadPo(const std::filesystem::path& path, std::string bytes, const std::string& fileName,
            uint32_t fileIndex, const TReadOptions& options, TReadResult& out);

// The whole file; an EInputError naming it by `fileName` when it is a folder or cannot be opened
// or read.
std::string ReadFileBytes(const std::filesystem::path& path, const std::string& fileName);

// Reads one file in the given format (or the one its extension names). An unreadable, empty or
// unparsable file, an unknown extension or a template's (without `format`) is an EInputError.
// Messages name the file by `displayName` when one is given (standard input read through a copy).
void ReadBilingualFile(const std::filesystem::path& path, std::optional<TInputFormat> format,
                       const TReadOptions& options, uint32_t fileIndex, TReadResult& out,
                       const std::string& displayName = {});

}  // namespace vettra::host
