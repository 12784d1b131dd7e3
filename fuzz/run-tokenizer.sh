#!/usr/bin/env bash
# Builds the tokenizer's fuzz target with clang and the sanitizers and runs it.
#   fuzz/run-tokenizer.sh SECONDS [BUILD_DIR]
# Seeds are corpus targets as UTF-16 (VETTRA_CORPUS_DIR, default ../shared/corpus); crashes and their inputs land in
# BUILD_DIR/fuzz/tokenizer-findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run-tokenizer.sh SECONDS [BUILD_DIR]}
build=${2:-build-fuzz-tokenizer}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DVETTRA_FUZZ=ON -DVETTRA_SANITIZE=ON -DVETTRA_BENCH=OFF >/dev/null
ninja -C "$build" fuzz_tokenizer

seeds="$build/fuzz/tokenizer-seeds"
corpus="$build/fuzz/tokenizer-corpus"
findings="$build/fuzz/tokenizer-findings"
mkdir -p "$seeds" "$corpus" "$findings"
if [ -z "$(ls -A "$seeds")" ]; then
  # One seed per corpus target: a settings byte (all options, special words), then UTF-16 LE.
  python3 - "$seeds" "${VETTRA_CORPUS_DIR:-../shared/corpus}" <<'PY'
import glob, os, sys
out, corpus = sys.argv[1], sys.argv[2]
n = 0
for po in sorted(glob.glob(os.path.join(corpus, "*.po"))):
    for line in open(po, encoding="utf-8", errors="replace"):
        if line.startswith('msgstr "') and len(line) > 12 and n < 400:
            text = line[8:].rstrip().rstrip('"')
            with open(os.path.join(out, "seed%03d" % n), "wb") as f:
                f.write(bytes([n % 16]) + text.encode("utf-16-le"))
            n += 1
PY
fi
"$build/fuzz/fuzz_tokenizer" -max_total_time="$seconds" -max_len=4096 -len_control=0 -timeout=20 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds"
