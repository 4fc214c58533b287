#!/usr/bin/env bash
# The README's two commands and the snapshot script leave no Wine or X process
# behind (tools/exit-cleanup.sh, wine-start.sh, wine-procs.sh). A script of
# their shape starts the Wine slot CTest gives this test, runs a Windows
# program there and ends
#   - at its end, while an X server it did not start serves the display;
#   - by SIGINT to its process group (Ctrl-C) while the program runs;
#   - by SIGTERM to the script alone while the program runs.
# Each time, nothing it started may run afterwards, while the wineserver of
# another prefix and the X server it did not start still run. The slot is
# started again at the end, as wine_start left it for the other tests.
# Usage: exit-cleanup-test.sh <wine-env.sh>
set -u
here="$(cd "$(dirname "$0")/../.." && pwd)"
env_file="$1"
. "$env_file"
. "$here/tests/wine/wine-procs.sh"
slot="$(nimbo_wine_ctest_slot)"
nimbo_wine_slot "$slot" || exit 1
prefix="$WINEPREFIX"
display="$NIMBO_XVFB_DISPLAY"
work="$(mktemp -d "${TMPDIR:-/tmp}/wine-exit-test.XXXXXX")"
bystander="$work/bystander"
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The script under test, in the shape of make-snapshots.sh.
cat >"$work/script.sh" <<EOF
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
EOF

finish() {
  WINEPREFIX="$bystander" wineserver -k >/dev/null 2>&1
  [ -n "${foreign_x:-}" ] && kill "$foreign_x" 2>/dev/null && nimbo_wait_gone 30 "$foreign_x"
  nimbo_end_wine_env "$env_file" "$slot"
  "$here/tests/wine/wine-start.sh" "$env_file" "$slot" >/dev/null
  rm -rf "$work"
}
trap finish EXIT

# The slot starts empty: what wine_start runs there goes first.
nimbo_end_wine_env "$env_file" "$slot" || fail "the slot's processes could not be ended before the test"
if other_x=$(nimbo_x_lock_pid "$display"); then
  echo "display :$display is served by process $other_x, which this build's scripts did not start"
  exit 1
fi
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
for _ in $(seq 1 50); do
  [ "$(nimbo_x_lock_pid "$display")" = "$foreign_x" ] && break
  sleep 0.1
done
nimbo_is_xvfb "$foreign_x" "$display" || fail "the X server of the first run did not start"
run_script short none 0
nimbo_is_xvfb "$foreign_x" "$display" || fail "short: the X server the script did not start was ended"
kill "$foreign_x" 2>/dev/null
nimbo_wait_gone 30 "$foreign_x"
foreign_x=""

run_script hold INT 130
run_script hold TERM 143

[ "$failures" = 0 ] && echo "exit cleanup: nothing left running in three runs"
[ "$failures" = 0 ]
