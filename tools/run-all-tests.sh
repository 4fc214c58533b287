#!/usr/bin/env bash
# Builds every configuration and runs every test: the native library with its
# unit tests and benchmarks built, the same under AddressSanitizer +
# UndefinedBehaviorSanitizer and under ThreadSanitizer, the 32-bit and 64-bit
# Windows DLLs with their tests under Wine, and short runs of the fuzzers.
# Installs the packages it needs first when any is missing.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure-deps.sh || exit 1

jobs=$(nproc)
passed=0
failed=0
problems=()

run_preset() {
  local preset="$1"
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >"build-$preset.log" 2>&1 || ! cmake --build --preset "$preset" -j "$jobs" >>"build-$preset.log" 2>&1; then
    tail -n 60 "build-$preset.log"
    problems+=("$preset: build failed")
    failed=$((failed + 1))
    return
  fi
  rm -f "build-$preset.log"
  echo "=== $preset: tests"
  local log
  log=$(mktemp)
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    problems+=("$preset: no test summary")
    failed=$((failed + 1))
  else
    local total bad
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    [ "$bad" = 0 ] || problems+=("$preset: $bad of $total tests failed")
  fi
  rm -f "$log"
}

mkdir -p build
for preset in linux linux-asan linux-tsan win32 win64; do
  run_preset "$preset"
done

if [ -x fuzz/run-short.sh ]; then
  echo "=== fuzz: build and short runs"
  if cmake --preset fuzz >build-fuzz.log 2>&1 && cmake --build --preset fuzz -j "$jobs" >>build-fuzz.log 2>&1; then
    rm -f build-fuzz.log
    if bash fuzz/run-short.sh build/fuzz; then
      passed=$((passed + 1))
    else
      problems+=("fuzz: a short run failed")
      failed=$((failed + 1))
    fi
  else
    tail -n 60 build-fuzz.log
    problems+=("fuzz: build failed")
    failed=$((failed + 1))
  fi
fi

echo
for problem in "${problems[@]}"; do echo "problem: $problem"; done
echo "total: $passed passed, $failed failed"
[ "$failed" = 0 ]
