// The wrapper library: the entry points over the Hunspell library. No C++ exception may
// leave an entry point, since the callers are plain C.

#include "wrapper/hunspell_wrapper.h"

#include <hunspell.h>

#include <cstdio>

namespace {

Hunhandle* AsHandle(void* handle) {
  return static_cast<Hunhandle*>(handle);
}

bool Readable(const char* path) {
  if (!path) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

extern "C" {

void* hunspell_initialize(const char* aff_path, const char* dic_path) {
  // Hunspell makes an empty dictionary of files it cannot read; that is a failure here.
  if (!Readable(aff_path) || !Readable(dic_path)) return nullptr;
  try {
    return Hunspell_create(aff_path, dic_path);
  } catch (...) {
    return nullptr;
  }
}

void hunspell_uninitialize(void* handle) {
  if (handle) Hunspell_destroy(AsHandle(handle));
}

int hunspell_spell(void* handle, const char* word) {
  if (!handle || !word) return 0;
  try {
    return Hunspell_spell(AsHandle(handle), word);
  } catch (...) {
    return 0;
  }
}

int hunspell_suggest(void* handle, const char* word, char*** suggestions) {
  if (!suggestions) return 0;
  *suggestions = nullptr;
  if (!handle || !word) return 0;
  try {
    return Hunspell_suggest(AsHandle(handle), suggestions, word);
  } catch (...) {
    *suggestions = nullptr;
    return 0;
  }
}

void hunspell_suggest_free(void* handle, char** suggestions, int count) {
  if (!handle || !suggestions) return;
  Hunspell_free_list(AsHandle(handle), &suggestions, count);
}

const char* hunspell_get_dic_encoding(void* handle) {
  if (!handle) return nullptr;
  return Hunspell_get_dic_encoding(AsHandle(handle));
}

int hunspell_add(void* handle, const char* word) {
  if (!handle || !word) return 1;
  try {
    return Hunspell_add(AsHandle(handle), word);
  } catch (...) {
    return 1;
  }
}

int hunspell_add_with_affix(void* handle, const char* word, const char* example) {
  if (!handle || !word || !example) return 1;
  try {
    return Hunspell_add_with_affix(AsHandle(handle), word, example);
  } catch (...) {
    return 1;
  }
}

}  // extern "C"
