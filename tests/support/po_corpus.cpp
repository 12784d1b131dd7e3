/*
 * Reads gettext catalogues through the gettext-po library and turns their translated entries into
 * UTF-16 source and target pairs. Both public readers append through one helper, which turns
 * reported errors into an exception only after the C reader has returned. The errors are counted
 * in a file-wide variable, so two reads must not overlap.
 */
#include "tests/support/po_corpus.h"

#include <gettext-po.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/text.h"

namespace vettra::testing {

namespace {

// The reader is C: nothing may unwind through it, and a fatal error must not return.
int errorCount = 0;

void OnError(int severity, po_message_t, const char* filename, size_t, size_t, int,
             const char* message) {
  if (severity == PO_SEVERITY_WARNING) return;
  std::fprintf(stderr, "%s: %s\n", filename ? filename : "", message);
  if (severity == PO_SEVERITY_FATAL_ERROR) std::abort();
  ++errorCount;
}

// Takes problems that concern two messages; only the first is printed, and the pair counts as one
// error.
void OnError2(int severity, po_message_t, const char* filename, size_t, size_t, int,
              const char* message, po_message_t, const char*, size_t, size_t, int, const char*) {
  OnError(severity, nullptr, filename, 0, 0, 0, message);
}

const po_xerror_handler kHandler = {OnError, OnError2};

}  // namespace

namespace {
void AppendPoFile(const std::filesystem::path& path, std::vector<TCorpusSegment>& segments) {
  // Without the reset, an error in one catalogue would also fail the next.
  errorCount = 0;
  po_file_t file = po_file_read(path.c_str(), &kHandler);
  // The reader can report errors and still return a file, which must be freed before the throw.
  if (!file || errorCount > 0) {
    if (file) po_file_free(file);
    throw std::runtime_error("cannot read " + path.string());
  }
  const std::string name = path.filename().string();
  po_message_iterator_t it = po_message_iterator(file, nullptr);
  while (po_message_t message = po_next_message(it)) {
    const char* msgid = po_message_msgid(message);
    // The header entry is the one with an empty msgid.
    if (po_message_is_obsolete(message) || !msgid || !*msgid) continue;
    auto add = [&](const char* source, const char* target) {
      if (target && *target)
        segments.push_back({name, platform::Utf8ToUtf16(source), platform::Utf8ToUtf16(target)});
    };
    if (const char* plural = po_message_msgid_plural(message)) {
      // Ends at the null returned past the last form. With msgid "file", plural "files" and three
      // forms, form 0 pairs with "file", forms 1 and 2 with "files".
      for (int i = 0; const char* target = po_message_msgstr_plural(message, i); ++i)
        add(i == 0 ? msgid : plural, target);
    } else {
      add(msgid, po_message_msgstr(message));
    }
  }
  po_message_iterator_free(it);
  po_file_free(file);
}
}  // namespace

std::vector<TCorpusSegment> ReadPoFile(const std::filesystem::path& file) {
  std::vector<TCorpusSegment> segments;
  AppendPoFile(file, segments);
  return segments;
}

std::vector<TCorpusSegment> ReadPoCorpus(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  // Directory iteration has no specified order.
  std::sort(files.begin(), files.end());

  std::vector<TCorpusSegment> segments;
  for (const auto& path : files) AppendPoFile(path, segments);
  return segments;
}

}  // namespace vettra::testing
