#!/usr/bin/env bash
# The shipped .pre-commit-hooks.yaml with the real pre-commit, in a throwaway repository whose
# configuration takes the hook from a local repository holding that file: a commit with a
# misspelling is refused, a clean one passes. No network is used.
#   precommit_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source_dir=$1
bin_dir=$2
if ! command -v pre-commit >/dev/null; then
  echo "pre-commit is not installed (./setup.sh installs it): skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$bin_dir:$PATH" PRE_COMMIT_HOME="$work/cache" HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"
export XDG_DATA_HOME="$work/home/data"
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.invalid
unset DISPLAY WAYLAND_DISPLAY VETTRA_QA_REVIEW
mkdir -p "$HOME"
git config --global init.defaultBranch main

# The hook repository: the shipped file, committed.
hooks="$work/hooks"
git init -q "$hooks"
cp "$source_dir/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" add .pre-commit-hooks.yaml
git -C "$hooks" commit -q -m hooks
rev=$(git -C "$hooks" rev-parse HEAD)

project="$work/project"
git init -q "$project"
cd "$project"
cat > .pre-commit-config.yaml <<YAML
repos:
  - repo: $hooks
    rev: $rev
    hooks:
      - id: vettra-qa
YAML
printf 'saved-state = false\n' > .vettra-qa.toml
git add .pre-commit-config.yaml .vettra-qa.toml
git commit -q -m config
pre-commit install >/dev/null

po_header='msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
mkdir -p po
printf "${po_header}msgid \"Open the file\"\nmsgstr \"Отворете файлла\"\n" > po/bg.po
printf 'notes without translations\n' > README.txt
git add po/bg.po README.txt
if git commit -q -m "a misspelling" > "$work/refused.log" 2>&1; then
  cat "$work/refused.log"
  echo "FAIL: the commit with a misspelling was not refused"
  exit 1
fi
if ! grep -q "po/bg.po:6:18: misspelling файлла" "$work/refused.log"; then
  cat "$work/refused.log"
  echo "FAIL: the refusal does not name the misspelling"
  exit 1
fi
[ -z "$(git log --format=%s | grep 'a misspelling')" ] || { echo "FAIL: committed"; exit 1; }

printf "${po_header}msgid \"Open the file\"\nmsgstr \"Отворете файла\"\n" > po/bg.po
git add po/bg.po
if ! git commit -q -m "fixed" > "$work/passed.log" 2>&1; then
  cat "$work/passed.log"
  echo "FAIL: the clean commit was refused"
  exit 1
fi
grep -q "vettra-qa.*Passed" "$work/passed.log" || { cat "$work/passed.log"; echo "FAIL: the hook did not run"; exit 1; }

# A commit without translation files leaves the hook out.
printf 'more notes\n' >> README.txt
git commit -q -am "notes" > "$work/skipped.log" 2>&1 || { cat "$work/skipped.log"; exit 1; }
grep -q "vettra-qa.*Skipped" "$work/skipped.log" || { cat "$work/skipped.log"; echo "FAIL: not skipped"; exit 1; }
echo "pre-commit hook: refused a misspelling, passed the fix, skipped other files"
