#ifndef VETTRA_WRAPPER_HUNSPELL_WRAPPER_H
#define VETTRA_WRAPPER_HUNSPELL_WRAPPER_H

/* The plain C entry points of the wrapper library libhunspell.so, bound by name at run time: the
   seven every wrapper has, and hunspell_add_with_affix, which a wrapper may lack. All strings are
   8-bit and zero-terminated; words are in the dictionary's encoding. */

#ifdef __cplusplus
extern "C" {
#endif

/* A dictionary from the affix file and the dictionary file; null when it cannot be created. */
void* hunspell_initialize(const char* aff_path, const char* dic_path);
void hunspell_uninitialize(void* handle);
/* Non-zero when the word is correct. */
int hunspell_spell(void* handle, const char* word);
/* Stores a list of suggestions in *suggestions and answers their number; the list goes back
   through hunspell_suggest_free. */
int hunspell_suggest(void* handle, const char* word, char*** suggestions);
void hunspell_suggest_free(void* handle, char** suggestions, int count);
/* The encoding name that the affix file declares (SET), owned by the dictionary. */
const char* hunspell_get_dic_encoding(void* handle);
/* Adds a word for the life of the handle; non-zero on failure. */
int hunspell_add(void* handle, const char* word);
/* Adds a word for the life of the handle with the affixes of a word of the dictionary, so it
   takes every form that word takes; non-zero on failure. */
int hunspell_add_with_affix(void* handle, const char* word, const char* example);

#ifdef __cplusplus
}
#endif

#endif /* VETTRA_WRAPPER_HUNSPELL_WRAPPER_H */
