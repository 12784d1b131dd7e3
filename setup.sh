#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the sample check (`run`) or the tests (`test`).
#   ./setup.sh run            build and check the bundled sample project
#   ./setup.sh test           build and run the whole test suite through CTest
# Options: --build-dir DIR (default: build), --sanitize (AddressSanitizer + UBSan build)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
shift || true
build_dir=build
cmake_flags=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir=$2; shift 2 ;;
    --sanitize) cmake_flags+=(-DVETTRA_SANITIZE=ON -DVETTRA_BENCH=OFF); shift ;;
    *) echo "setup.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case "$mode" in
  run|test) ;;
  *) echo "usage: ./setup.sh run|test [--build-dir DIR] [--sanitize]" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libicu-dev libhunspell-dev hunspell hunspell-bg
  libpugixml-dev libgettextpo-dev libxlsxwriter-dev libzip-dev libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev gettext iso-codes translate-toolkit
  pre-commit g++-multilib clang libclang-rt-14-dev xvfb xauth libxcb1-dev python3-docx python3-openpyxl dpkg-dev man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm comes with Debian's nodejs and npm packages, or with a Node.js installed some other way,
# whose nodejs package then stands in the way of Debian's npm.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The SARIF validator that a test runs on the report, kept in the repository folder; without it
# that test is skipped and says so. Its package's own set-up step only marks the tool executable.
sarif_tool=.npm-tools/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool
if [ ! -x "$sarif_tool" ]; then
  npm install --prefix .npm-tools --no-audit --no-fund --silent @microsoft/sarif-multitool@5.7.0 \
    >/dev/null 2>&1 && chmod u+x "$sarif_tool" ||
    echo "setup.sh: the SARIF validator could not be installed; its test will be skipped" >&2
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_flags[@]}" >/dev/null
cmake --build "$build_dir"

if [ "$mode" = test ]; then
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
else
  # The sample holds a few real misspellings: exit status 1 ("misspellings found") is the expected
  # outcome here.
  status=0
  "$build_dir/bin/vettra-qa" --batch data/samples/sample_bg.po || status=$?
  [ "$status" -le 1 ] || exit "$status"
fi
