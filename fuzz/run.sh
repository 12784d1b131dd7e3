#!/usr/bin/env bash
# Builds every fuzz target with clang and the sanitizers in one build folder and runs each one.
#   fuzz/run.sh SECONDS [BUILD_DIR [TARGET...]]
# SECONDS per target; BUILD_DIR defaults to build-fuzz; no TARGET means all of them (the list the
# build writes to BUILD_DIR/fuzz/targets.txt). FUZZ_JOBS=N runs N targets at once (default 1).
# Under BUILD_DIR/fuzz: seeds/<target> (fuzz/seeds.py, made afresh), corpus/<target> (grows from
# run to run), findings/<target> (the inputs of crashes, hangs and sanitizer reports) and
# logs/<target>.log. Prints one line per target; exits non-zero when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR [TARGET...]]}
build=${2:-build-fuzz}
shift $(($# < 2 ? $# : 2))

out="$build/fuzz"
mkdir -p "$out/logs"
# The build's output only when it fails.
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DVETTRA_FUZZ=ON -DVETTRA_SANITIZE=ON -DVETTRA_BENCH=OFF &&
  ninja -C "$build" vettra_fuzz; } >"$out/logs/build.log" 2>&1; then
  tail -n 50 "$out/logs/build.log"
  echo "fuzz targets: build failed (log $out/logs/build.log)"
  exit 1
fi
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$out/targets.txt")
fi

run_one() {
  local target=$1
  local seeds="$out/seeds/$target" corpus="$out/corpus/$target" findings="$out/findings/$target"
  local log="$out/logs/$target.log"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings"
  python3 fuzz/seeds.py "$target" "$seeds"
  local options=(-max_len=4096)
  case $target in
    fuzz_tokenizer) options=(-max_len=4096 -len_control=0) ;;
    fuzz_host_*) options=(-max_len=16384) ;;  # the sample project's XLIFF file is 15 KB
  esac
  local dict
  dict=$(ls fuzz/*/"$target.dict" 2>/dev/null | head -n 1 || true)
  [ -n "$dict" ] && options+=(-dict="$dict")
  local rc=0
  "$out/$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$rc" -eq 0 ]; then
    printf '%-18s ok      %10s executions in %s s\n' "$target" "${runs:-?}" "$seconds"
  else
    local artifact
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    printf '%-18s FAILED  %10s executions, exit %s, input %s, log %s\n' "$target" "${runs:-?}" \
      "$rc" "${artifact:-none}" "$log"
  fi
  return "$rc"
}

jobs=${FUZZ_JOBS:-1}
mkdir -p "$out/results"
pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$target" >"$out/results/$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$out/results/${targets[$i]}"
done
exit "$failed"
