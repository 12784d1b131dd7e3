/* A stand-in for libhunspell.so that reports every call to the test program, which exports
   vettra_fake_wrapper_event. It knows every word that holds no 'x'. Built in four variants:
   complete, without hunspell_add (FAKE_NO_ADD), with the seven entry points every wrapper has
   but not hunspell_add_with_affix (FAKE_SEVEN), and with an initialisation that fails
   (FAKE_INIT_FAILS). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "wrapper/hunspell_wrapper.h"

extern void vettra_fake_wrapper_event(const char* event) __attribute__((weak));

static void Event(const char* what, const char* detail) {
  char text[512];
  if (!vettra_fake_wrapper_event) return;
  if (detail)
    snprintf(text, sizeof text, "%s:%s", what, detail);
  else
    snprintf(text, sizeof text, "%s", what);
  vettra_fake_wrapper_event(text);
}

__attribute__((constructor)) static void Loaded(void) {
  Event("load", NULL);
}
__attribute__((destructor)) static void Unloaded(void) {
  Event("unload", NULL);
}

static int dictionary;

void* hunspell_initialize(const char* aff_path, const char* dic_path) {
  (void)aff_path;
  (void)dic_path;
  Event("init", NULL);
#ifdef FAKE_INIT_FAILS
  return NULL;
#else
  return &dictionary;
#endif
}

void hunspell_uninitialize(void* handle) {
  Event(handle == &dictionary ? "uninit" : "uninit:foreign", NULL);
}

int hunspell_spell(void* handle, const char* word) {
  (void)handle;
  Event("spell", word);
  return strchr(word, 'x') == NULL;
}

int hunspell_suggest(void* handle, const char* word, char*** suggestions) {
  (void)handle;
  Event("suggest", word);
  size_t length = strlen(word);
  char** list = malloc(2 * sizeof(char*));
  for (int i = 0; i < 2; ++i) {
    list[i] = malloc(length + 2);
    memcpy(list[i], word, length);
    list[i][length] = (char)('1' + i);
    list[i][length + 1] = '\0';
  }
  *suggestions = list;
  return 2;
}

void hunspell_suggest_free(void* handle, char** suggestions, int count) {
  char number[16];
  (void)handle;
  snprintf(number, sizeof number, "%d", count);
  Event("free", number);
  for (int i = 0; i < count; ++i) free(suggestions[i]);
  free(suggestions);
}

const char* hunspell_get_dic_encoding(void* handle) {
  (void)handle;
  return "utf-8";
}

#ifndef FAKE_NO_ADD
int hunspell_add(void* handle, const char* word) {
  (void)handle;
  Event("add", word);
  return 0;
}
#endif

#ifndef FAKE_SEVEN
int hunspell_add_with_affix(void* handle, const char* word, const char* example) {
  char text[256];
  (void)handle;
  snprintf(text, sizeof text, "%s/%s", word, example);
  Event("add_with_affix", text);
  return 0;
}
#endif
