#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs every target for a share
# of a fixed total time (default 60 s). Seeds come from fuzz/corpus/<target>/;
# inputs found on the way are kept in build/fuzz/corpus/<target>/, never in
# the repository. Exits non-zero on a finding (crash, uncaught exception,
# sanitizer report, time-out), leaving the input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
TOTAL=${1:-60}
BUILD=build/fuzz

cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD"

targets=()
for src in fuzz/*_fuzzer.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
share=$(( TOTAL / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1

failed=()
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  seeds=fuzz/corpus/$name
  work=$BUILD/corpus/$name
  mkdir -p "$work" "$BUILD/findings"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  log=$BUILD/$target.log
  echo "==> fuzz: $target for ${share} s"
  if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$BUILD/$target" -max_total_time="$share" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$BUILD/findings/$target-" "${dict[@]}" "$work" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "    $target: no findings (${runs:-?} inputs)"
  else
    failed+=("$target")
    tail -n 40 "$log"
    echo "    $target: FINDING, see $log and $BUILD/findings/"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "==> fuzz: FAILED: findings in ${failed[*]}"
  exit 1
fi
echo "==> fuzz: passed: ${#targets[@]} target(s), ${TOTAL} s in total, no findings"
