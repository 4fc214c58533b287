#!/usr/bin/env bash
# The README's two commands and the snapshot script leave no Wine or X process
# behind (tools/exit-cleanup.sh, wine-start.sh, wine-procs.sh). A script of
# their shape starts a Wine slot of its own (a hard-linked copy of the build's
# first prefix, on a free display), runs a Windows program there and ends
#   - at its end, while an X server it did not start serves the display;
#   - by SIGINT to its process group (Ctrl-C) while the program runs;
#   - by SIGTERM to the script alone while the program runs.
# Each time, nothing it started may run afterwards, while the wineserver of
# another prefix and the X server it did not start still run. The slot is
# none of those CTest hands out, so the test runs beside the others.
# Usage: exit-cleanup-test.sh <wine-env.sh>
set -u
here="$(cd "$(dirname "$0")/../.." && pwd)"
build_env="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
. "$here/tests/wine/wine-procs.sh"
. "$build_env"
nimbo_wine_slot "${NIMBO_WINE_SLOT_LIST%% *}" || exit 1
first_prefix="$WINEPREFIX"
first_display="$NIMBO_XVFB_DISPLAY"
# Beside the build's prefixes: a hard-linked copy needs the same file system.
env_file="$(nimbo_wine_exit_test_env "$build_env")"
work="$(dirname "$env_file")"
# What an earlier run that was killed left.
nimbo_end_wine_exit_test "$build_env"
rm -rf "$work"
nimbo_wine_slot "${NIMBO_WINE_SLOT_LIST##* }" || exit 1
display=$((NIMBO_XVFB_DISPLAY + 1))
while nimbo_x_lock_pid "$display" >/dev/null; do display=$((display + 1)); done
mkdir -p "$work"
prefix="$work/prefix"
bystander="$work/bystander"
slot=1
failures=0

# The test's slots as CMake writes them for a build folder: slot 0 is the
# build's first prefix, which wine-start.sh copies; slot 1 is the test's own.
cat >"$env_file" <<ENV
NIMBO_WINE_SLOT_LIST="0 1"
nimbo_wine_slot() {
  case "\$1" in
    0) WINEPREFIX="$first_prefix"; NIMBO_XVFB_DISPLAY=$first_display ;;
    1) WINEPREFIX="$prefix"; NIMBO_XVFB_DISPLAY=$display ;;
    *) return 1 ;;
  esac
  export WINEPREFIX NIMBO_XVFB_DISPLAY
  export DISPLAY=":\${NIMBO_XVFB_DISPLAY}"
}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
nimbo_wine_slot 1
ENV

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The script under test, in the shape of make-snapshots.sh.
cat >"$work/script.sh" <<SCRIPT
set -eu
. "$here/tools/exit-cleanup.sh"
nimbo_wine_end_at_exit "\$1" "\$2"
nimbo_step "$here/tests/wine/wine-start.sh" "\$1" "\$2" >/dev/null
. "\$1"
nimbo_wine_slot "\$2"
case "\$3" in
  short) nimbo_step wine cmd /c exit 0 </dev/null >/dev/null 2>&1 ;;
  hold) nimbo_step wine notepad </dev/null >/dev/null 2>&1 ;;
esac
SCRIPT

finish() {
  nimbo_end_wine_exit_test "$build_env"
  rm -rf "$work"
}
trap finish EXIT

mkdir -p "$bystander"
WINEPREFIX="$bystander" wineserver -p </dev/null >/dev/null 2>&1
bystander_pids="$(nimbo_wine_pids "$bystander")"
[ -n "$bystander_pids" ] || fail "no wineserver in the bystander prefix"

# run_script <mode> <signal|none> <expected status>: runs the script in a
# process group of its own; with a signal, sends it once the program runs:
# INT to the whole group, TERM to the script alone.
run_script() {
  local mode="$1" signal="$2" expected="$3" pid status _
  (
    trap - INT QUIT
    exec setsid bash "$work/script.sh" "$env_file" "$slot" "$mode"
  ) &
  pid=$!
  if [ "$signal" != none ]; then
    for _ in $(seq 1 200); do
      nimbo_wine_pids "$prefix" | while read -r p; do nimbo_command_line "$p"; done | grep -qi notepad && break
      sleep 0.1
    done
    case "$signal" in
      INT) kill -INT -- "-$pid" ;;
      TERM) kill -TERM "$pid" ;;
    esac
  fi
  wait "$pid"
  status=$?
  [ "$status" = "$expected" ] || fail "$mode/$signal: exit status $status, expected $expected"
  local left
  left="$(nimbo_wine_env_procs "$env_file" "$slot")"
  if [ -n "$left" ] && [ -n "${foreign_x:-}" ]; then
    left="$(grep -v "^$foreign_x " <<<"$left")"
  fi
  [ -z "$left" ] || fail "$mode/$signal: left running: $left"
  [ ! -e "$(nimbo_xvfb_pid_file "$prefix")" ] || fail "$mode/$signal: the X server's PID file is left"
  local pid_left
  for pid_left in $bystander_pids; do
    nimbo_alive "$pid_left" || fail "$mode/$signal: the bystander prefix's wineserver was ended"
  done
}

# An X server of someone else's on the slot's display: used, never ended.
Xvfb ":$display" -screen 0 640x480x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
foreign_x=$!
# So that wine_stop ends it should this test be killed.
echo "$foreign_x" >"$(nimbo_xvfb_pid_file "$work/foreign")"
for _ in $(seq 1 50); do
  [ "$(nimbo_x_lock_pid "$display")" = "$foreign_x" ] && break
  sleep 0.1
done
nimbo_is_xvfb "$foreign_x" "$display" || fail "the X server of the first run did not start"
run_script short none 0
nimbo_is_xvfb "$foreign_x" "$display" || fail "short: the X server the script did not start was ended"
nimbo_end_xvfb "$work/foreign" "$display"
foreign_x=""

run_script hold INT 130
run_script hold TERM 143

[ "$failures" = 0 ] && echo "exit cleanup: nothing left running in three runs"
[ "$failures" = 0 ]
