#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite twice: optimised, and
# with the address and undefined-behaviour sanitizers; then fuzzes the model
# loader for a bounded time (TEMPEX_FUZZ_SECONDS, 60 by default) where clang
# can build the fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

run() { # name, cmake flags...
  local dir="$root/build/$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run sanitize -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" -DTEMPEX_SANITIZE=ON -DTEMPEX_BENCH=OFF

# The fuzz target needs the libraries built by clang with libFuzzer's hooks;
# any crash, sanitizer report, leak or time-out fails the run and leaves the
# input in build/fuzz/.
fuzz() {
  if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: the fuzz target is skipped"
    return
  fi
  local dir="$root/build/fuzz"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTEMPEX_FUZZ=ON -DTEMPEX_TESTS=OFF -DTEMPEX_BENCH=OFF >/dev/null
  if ! grep -q '^TEMPEX_HAVE_LIBFUZZER:INTERNAL=1$' "$dir/CMakeCache.txt"; then
    echo "clang has no libFuzzer: the fuzz target is skipped"
    return
  fi
  cmake --build "$dir" -j "$jobs" --target SystemLoader_fuzz
  mkdir -p "$dir/corpus"
  local log="$dir/SystemLoader_fuzz.log"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "$dir/tests/fuzz/SystemLoader_fuzz" \
      -max_total_time="${TEMPEX_FUZZ_SECONDS:-60}" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/" \
      -dict="$root/tests/fuzz/SystemLoader_fuzz.dict" \
      "$dir/corpus" "$root/tests/models" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzzing the model loader failed; see $log"
    return 1
  fi
  grep -E '^(stat::|Done )' "$log" || true
}
fuzz
