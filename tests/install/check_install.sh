#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what lands there, and that the installed program,
# a moved prefix and a copy of the build's bin/ all check the sample as the build does.
# With --package it also builds the Debian package, checks its contents and dependencies,
# installs it with apt, checks the sample with the installed program and removes it again.
#   tests/install/check_install.sh BUILD_DIR [--package]
set -euo pipefail
build=$(realpath "$1")
package=${2:-}
sample=$(realpath "$(dirname "$0")/../../data/samples/sample_bg.po")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
unset VETTRA_QA_REVIEW DISPLAY WAYLAND_DISPLAY NO_COLOR

fail() {
  echo "check_install: $*" >&2
  exit 1
}

# The sample's report by PROGRAM, run from a folder of its own; the sample holds misspellings, so
# status 1 is the expected one. Without suggestions: Hunspell cuts its search by the processor
# time it took, so a slow (sanitizer) build under load may suggest less, and the suggestion
# cache's key changes with the installed files. suggests() checks that suggestions come.
report() {
  local status=0
  (cd "$work" && "$@" --batch --no-suggest "$sample") >"$work/report.txt" || status=$?
  [ "$status" -eq 1 ] || fail "$* --batch: status $status"
  cat "$work/report.txt"
}

suggests() {
  local json
  json=$(cd "$work" && "$@" --batch --json "$sample") || true
  grep -q '"директория"' <<<"$json" || fail "$* --batch gives no suggestion for дириктория"
}

# The build places everything the plug-in finds beside itself in bin/; the programs apart, that
# is what the private folder must hold.
expected_private=$(cd "$build/bin" && for f in *; do
  [ -x "$f" ] && [[ $f != *.so ]] && continue
  echo "$f"
done | sort)
expected_files="bin/vettra-qa share/man/man1/vettra-qa.1 share/bash-completion/completions/vettra-qa"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(ls "$prefix/lib/vettra-qa" | sort)" = "$expected_private" ] ||
  fail "lib/vettra-qa holds $(ls "$prefix/lib/vettra-qa" | tr '\n' ' '), not $(echo $expected_private)"
for f in $expected_files; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ "$(ls "$prefix/bin")" = vettra-qa ] || fail "bin/ holds more than vettra-qa: $(ls "$prefix/bin")"

built=$(report "$build/bin/vettra-qa")
[ "$(report "$prefix/bin/vettra-qa")" = "$built" ] || fail "the installed program reports otherwise"
suggests "$prefix/bin/vettra-qa"
"$prefix/bin/vettra-qa" --version | grep -qx "plug-in .*: $prefix/lib/vettra-qa/VettraQASpellerH_bg_BG.so" ||
  fail "the installed program does not take the installed plug-in"
"$prefix/bin/vettra-qa" --plugin "$build/bin/VettraQASpellerH_bg_BG.so" --version |
  grep -qx "plug-in .*: $build/bin/VettraQASpellerH_bg_BG.so" || fail "--plugin does not override"

# The plug-in is found relative to the program, wherever the prefix goes.
mv "$prefix" "$work/moved"
[ "$(report "$work/moved/bin/vettra-qa")" = "$built" ] || fail "a moved prefix reports otherwise"
cp -a "$build/bin" "$work/copy"
[ "$(report "$work/copy/vettra-qa")" = "$built" ] || fail "a copy of bin/ reports otherwise"

bash -c "source '$work/moved/share/bash-completion/completions/vettra-qa' && complete -p vettra-qa" \
  >/dev/null || fail "the bash completion does not load"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/moved/share/man/man1/vettra-qa.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the man page: $warnings"
echo "install into a prefix: ok"

[ "$package" = --package ] || exit 0
rm -f "$build"/vettra-qa_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vettra-qa_*.deb)
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in $expected_files $(printf 'lib/vettra-qa/%s ' $expected_private); do
  grep -qx "\./usr/$f" <<<"$listing" || fail "$deb lacks /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libhunspell- libqt6widgets6 libicu libgettextpo libzip libxlsxwriter qt6-qpa-plugins; do
  grep -q "$p" <<<"$depends" || fail "$deb does not depend on $p: $depends"
done
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
[ "$(report /usr/bin/vettra-qa)" = "$built" ] || fail "the packaged program reports otherwise"
suggests /usr/bin/vettra-qa
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq vettra-qa >/dev/null
[ ! -e /usr/bin/vettra-qa ] && [ ! -e /usr/lib/vettra-qa ] || fail "removing the package leaves files"
echo "Debian package: ok"
