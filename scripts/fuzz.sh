#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each, side by side, for a bounded time on a scratch copy of its seed
# corpus in tests/fuzz-corpus. Fails when any fuzzer finds a crash, a leak, a
# hang or a broken invariant; the inputs that did it are kept in the build
# directory.
#   FUZZ_SECONDS    time for each fuzzer (default 60)
#   FUZZ_BUILD_DIR  build directory (default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
build="$(realpath -m "${FUZZ_BUILD_DIR:-build/fuzz}")"
fuzzers=(reply_frames firmware_text sensor_text terminal_text data_blocks parameter_file recording_csv request_parser)

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNOV_FUZZ=ON -DTARNOV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${fuzzers[@]/%/_fuzzer}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1

pids=()
for name in "${fuzzers[@]}"; do
  work="$scratch/$name"
  mkdir -p "$work/corpus" "$work/found"
  cp tests/fuzz-corpus/"$name"/* "$work/corpus/"
  (cd "$work" && exec "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
     -artifact_prefix="$work/found/" corpus >"$work/log" 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  name="${fuzzers[$i]}"
  work="$scratch/$name"
  status=0
  wait "${pids[$i]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")"
  if [ "$status" -eq 0 ] && [ -z "$(ls -A "$work/found")" ]; then
    echo "$name: ${runs:-?} executions in $seconds s, nothing found"
    continue
  fi
  failed=1
  kept="$build/fuzz-found/$name"
  mkdir -p "$kept"
  cp "$work/found/"* "$kept/" 2>/dev/null || true
  echo "$name: FAILED after ${runs:-?} executions (exit $status); inputs kept in $kept" >&2
  tail -n 60 "$work/log" >&2
  echo "  repeat one: $build/fuzz/${name}_fuzzer $kept/<input>" >&2
done
exit "$failed"
