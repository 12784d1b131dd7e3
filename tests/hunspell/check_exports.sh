#!/bin/sh
# The wrapper exports its eight entry points and nothing else.
set -eu
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')
expected="hunspell_add hunspell_add_with_affix hunspell_get_dic_encoding hunspell_initialize hunspell_spell hunspell_suggest hunspell_suggest_free hunspell_uninitialize "
if [ "$actual" != "$expected" ]; then
  echo "exported: $actual"
  echo "expected: $expected"
  exit 1
fi
