#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for SECONDS (default 60) on a copy of its corpus in
# build-fuzz/corpus/. Exits non-zero when any target finds a crash, a leak, a time-out or an
# out-of-memory; the input that found it is left in build-fuzz/findings/<target>/.
# FUZZ_TARGETS="okc cov" limits the run to those targets.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

cmake -S . -B "$build" -DNURK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null || exit 1
cmake --build "$build" -j"${FUZZ_JOBS:-3}" --target fuzz_targets || exit 1

targets=${FUZZ_TARGETS:-$(ls fuzz/corpus)}
failed=()
for target in $targets; do
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null
  echo "== $target: $seconds s"
  if ! "$build/fuzz/fuzz_$target" "$work" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=10 -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
      >"$build/$target.log" 2>&1; then
    failed+=("$target")
    grep -E "ERROR|SUMMARY|Test unit written" "$build/$target.log" | head -5
  fi
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" "$build/$target.log"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)"
  exit 1
fi
echo "fuzzing found no fault"
