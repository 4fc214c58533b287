#!/usr/bin/env bash
# Builds every configuration and runs every test: the native library with its
# unit tests and benchmarks built, the same under AddressSanitizer +
# UndefinedBehaviorSanitizer, the tests that run threads (label "threads")
# under ThreadSanitizer, the 32-bit and 64-bit Windows DLLs with their tests
# under Wine (in several Wine prefixes at once, see cmake/NimboTesting.cmake),
# and short runs of the fuzzers. Prints the time of each configuration at the
# end, before the total.
# Installs the packages it needs first when any is missing.
#
# It leaves nothing running: the Wine prefixes and X servers of the Windows
# build folders are checked after their tests (a process there that was not
# running before counts as a failure) and, at exit, also after a failure or
# an interrupt, whatever of them this run started is ended (tools/exit-cleanup.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
. tools/exit-cleanup.sh
bash tools/ensure-deps.sh || exit 1

jobs=$(nproc)
tests_log=""
remove_tests_log() { [ -z "$tests_log" ] || rm -f "$tests_log"; }
nimbo_at_exit remove_tests_log
passed=0
failed=0
problems=()
times=()

# The tests of a label and the programs behind them (a test is named after its program).
labelled_tests() {
  ctest --preset "$1" -N -L "$2" 2>/dev/null | sed -nE 's/^ *Test +#[0-9]+: +([A-Za-z0-9_]+).*/\1/p'
}

# run_preset <preset> [label]: configure, build (only the label's programs when
# a label is given) and run the tests (only the label's).
run_preset() {
  local preset="$1" label="${2:-}"
  local started=$SECONDS
  echo "=== $preset: configure and build${label:+ (tests labelled $label)}"
  local targets=()
  local built_ok=0
  if nimbo_step cmake --preset "$preset" >"build-$preset.log" 2>&1; then
    if [ -n "$label" ]; then
      mapfile -t targets < <(labelled_tests "$preset" "$label")
      [ "${#targets[@]}" -gt 0 ] && targets=(--target "${targets[@]}")
    fi
    nimbo_step cmake --build --preset "$preset" -j "$jobs" "${targets[@]}" >>"build-$preset.log" 2>&1 && built_ok=1
  fi
  if [ "$built_ok" != 1 ]; then
    tail -n 60 "build-$preset.log"
    problems+=("$preset: build failed")
    failed=$((failed + 1))
    times+=("$preset: $((SECONDS - started)) s (build failed)")
    return
  fi
  rm -f "build-$preset.log"
  local built=$SECONDS
  echo "=== $preset: tests"
  local log wine_env="build/$preset/wine-env.sh" wine_before=""
  if [ -f "$wine_env" ]; then
    nimbo_wine_end_at_exit "$wine_env"
    wine_before=$(wine_procs "$wine_env")
  fi
  log=$(mktemp)
  tests_log="$log"
  nimbo_step run_tests "$preset" "$label" "$log"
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
  tests_log=""
  [ -f "$wine_env" ] && check_wine_left "$preset" "$wine_env" "$wine_before"
  times+=("$preset: $((SECONDS - started)) s (build $((built - started)) s, tests $((SECONDS - built)) s)")
}

run_tests() {
  local preset="$1" label="$2" log="$3"
  ctest --preset "$preset" -j "$jobs" ${label:+-L "$label"} 2>&1 | tee "$log"
}

# The Wine and X processes of a build folder's slots and of the exit test's
# own prefixes.
wine_procs() {
  nimbo_wine_env_procs "$1"
  nimbo_wine_exit_test_procs "$1"
}

# At exit: what an ended wine_exit_cleanup_test left in its own prefix.
end_wine_exit_tests() {
  local wine_env
  for wine_env in build/win32/wine-env.sh build/win64/wine-env.sh; do
    nimbo_end_wine_exit_test "$wine_env"
  done
}
nimbo_at_exit end_wine_exit_tests

# check_wine_left <preset> <wine-env.sh> <processes before the tests>: the
# tests' wine_stop ends everything Wine ran in the build folder's prefixes;
# a Wine or X process of its prefixes and displays that is new since before
# the tests is a failure, and is ended here.
check_wine_left() {
  local preset="$1" wine_env="$2" before="$3" line pid left=()
  while IFS= read -r line; do
    pid="${line%% *}"
    [ -n "$pid" ] || continue
    grep -q "^$pid " <<<"$before" || left+=("$line")
  done < <(wine_procs "$wine_env")
  if [ "${#left[@]}" = 0 ]; then
    passed=$((passed + 1))
    return
  fi
  echo "=== $preset: ${#left[@]} Wine or X processes left running after the tests:"
  printf '  %s\n' "${left[@]}"
  problems+=("$preset: ${#left[@]} Wine or X processes left running after the tests")
  failed=$((failed + 1))
  nimbo_wine_end_registered "$wine_env"
  nimbo_end_wine_exit_test "$wine_env"
  for line in "${left[@]}"; do
    pid="${line%% *}"
    nimbo_alive "$pid" && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}

mkdir -p build
run_preset linux
run_preset linux-asan
run_preset linux-tsan threads
run_preset win32
run_preset win64

if [ -x fuzz/run-short.sh ]; then
  echo "=== fuzz: build and short runs"
  started=$SECONDS
  if nimbo_step cmake --preset fuzz >build-fuzz.log 2>&1 && nimbo_step cmake --build --preset fuzz -j "$jobs" >>build-fuzz.log 2>&1; then
    rm -f build-fuzz.log
    if nimbo_step bash fuzz/run-short.sh build/fuzz; then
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
  times+=("fuzz: $((SECONDS - started)) s")
fi

echo
for entry in "${times[@]}"; do echo "time: $entry"; done
for problem in "${problems[@]}"; do echo "problem: $problem"; done
echo "total: $passed passed, $failed failed"
[ "$failed" = 0 ]
