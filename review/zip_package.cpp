/*
 * Builds zip packages in memory and rewrites single parts of package files, turning libzip
 * failures into ENorlith. ZipPackage and EditZipPart both open an archive, queue their changes
 * inside a try block that discards the archive on an exception, and then hand it to Close, where
 * libzip compresses and writes the data. Queued sources only point into the callers' strings, so
 * those strings must stay unchanged and alive until Close returns.
 */
#include "review/zip_package.h"

#include <zip.h>

#include <memory>

#include "base/norlith_error.h"

namespace vettra {
namespace {

// An error that an archive or a source keeps (and frees) itself.
[[noreturn]] void Fail(zip_error_t* aError) {
  // The text is copied into the exception here, so it survives the zip_discard in the caller's
  // catch block, which frees aError.
  throw ENorlith(std::string("Cannot write the package: ") + zip_error_strerror(aError));
}

// An error given by its codes, finished before the exception leaves.
[[noreturn]] void FailWith(int aZipCode, int aSystemCode) {
  zip_error_t error;
  zip_error_init_with_code(&error, aZipCode);
  // The init call takes only the zip code, so the system code is put in afterwards; it must be
  // there before the text is asked for.
  error.sys_err = aSystemCode;
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  throw ENorlith("Cannot write the package: " + reason);
}

// Reads only the two codes and never asks aError for its text, so the caller's error is left with
// no string to free.
[[noreturn]] void FailWith(zip_error_t* aError) {
  FailWith(zip_error_code_zip(aError), zip_error_code_system(aError));
}

struct TZipSourceFree {
  void operator()(zip_source_t* aSource) const { zip_source_free(aSource); }
};
using TZipSource = std::unique_ptr<zip_source_t, TZipSourceFree>;

// Closing writes the archive; on failure the archive is discarded.
void Close(zip_t* aArchive) {
  if (zip_close(aArchive) == 0) return;
  // A failed zip_close leaves the archive open, and its error lives inside it: both codes are read
  // before zip_discard frees them.
  int zipCode = zip_error_code_zip(zip_get_error(aArchive));
  int systemCode = zip_error_code_system(zip_get_error(aArchive));
  zip_discard(aArchive);
  FailWith(zipCode, systemCode);
}

// A source over bytes that must stay alive until the archive is closed.
zip_source_t* BytesSource(zip_t* aArchive, const std::string& aBytes) {
  // The final 0 tells libzip not to free the bytes; they stay the caller's.
  zip_source_t* source = zip_source_buffer(aArchive, aBytes.data(), aBytes.size(), 0);
  if (source == nullptr) Fail(zip_get_error(aArchive));
  return source;
}

void Deflate(zip_t* aArchive, zip_int64_t aIndex) {
  if (zip_set_file_compression(aArchive, static_cast<zip_uint64_t>(aIndex), ZIP_CM_DEFLATE, 0) != 0)
    Fail(zip_get_error(aArchive));
}

void AddPart(zip_t* aArchive, const TZipPart& aPart) {
  zip_source_t* source = BytesSource(aArchive, aPart.Bytes);
  zip_int64_t index = zip_file_add(aArchive, aPart.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
  // Only a successful add hands the source to the archive; after a failure it is still ours to
  // free.
  if (index < 0) {
    zip_source_free(source);
    Fail(zip_get_error(aArchive));
  }
  Deflate(aArchive, index);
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
  // Closed before the result is checked, so a short read does not leave the source open.
  zip_source_close(aSource);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) FailWith(ZIP_ER_READ, 0);
  return bytes;
}

std::string ReadPart(zip_t* aArchive, zip_uint64_t aIndex) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(aArchive, aIndex, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
    Fail(zip_get_error(aArchive));
  zip_file_t* part = zip_fopen_index(aArchive, aIndex, 0);
  if (part == nullptr) Fail(zip_get_error(aArchive));
  std::string bytes(stat.size, '\0');
  zip_int64_t read = zip_fread(part, bytes.data(), bytes.size());
  zip_fclose(part);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) FailWith(ZIP_ER_READ, 0);
  return bytes;
}

}  // namespace

std::string ZipPackage(const std::vector<TZipPart>& aParts) {
  zip_error_t error;
  zip_error_init(&error);  // holds no text until one is asked for
  // The source outlives the archive, so that its bytes can be read after closing.
  TZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) FailWith(&error);
  // Opening takes over one reference and closing the archive drops it; this second one keeps the
  // buffer alive for ReadAll.
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer.get());  // the reference zip_open_from_source did not take
    FailWith(&error);
  }
  try {
    for (const TZipPart& part : aParts) AddPart(archive, part);
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  // Outside the try block because Close discards a failed archive itself; the handler would
  // discard it a second time.
  Close(archive);
  return ReadAll(buffer.get());
}

void EditZipPart(const std::filesystem::path& aFile, const char* aName,
                 const std::function<std::string(std::string)>& aEdit) {
  int code = 0;
  zip_t* archive = zip_open(aFile.c_str(), 0, &code);
  if (archive == nullptr) FailWith(code, 0);
  // Declared outside the try block because the archive reads these bytes as late as Close.
  std::string edited;
  try {
    zip_int64_t index = zip_name_locate(archive, aName, 0);
    if (index < 0) Fail(zip_get_error(archive));
    std::string bytes = ReadPart(archive, static_cast<zip_uint64_t>(index));
    edited = aEdit(bytes);
    // Discarding drops the archive without touching the file.
    if (edited == bytes) {
      zip_discard(archive);
      return;
    }
    zip_source_t* source = BytesSource(archive, edited);
    if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
      zip_source_free(source);
      Fail(zip_get_error(archive));
    }
    Deflate(archive, index);
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  Close(archive);
}

}  // namespace vettra
