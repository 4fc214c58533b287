#!/usr/bin/env bash
# Prepares the build's Wine prefixes, each with an X server for its windows and
# one wineserver kept alive so each test program starts quickly. The prefixes
# are prepared side by side.
# Usage: wine-start.sh <wine-env.sh> [slot...]   (every slot by default)
#
# An X server it starts has its PID in <prefix>.xvfb.pid; wine-stop.sh (or
# nimbo_end_wine_env of wine-procs.sh) ends it and everything Wine runs in the
# prefixes.
set -eu
. "$1"
shift
. "$(dirname "$0")/wine-procs.sh"
slots="${*:-$NIMBO_WINE_SLOT_LIST}"

start_xvfb() {
  # An X server that already serves the display (started earlier for this
  # prefix, or one of the developer's own) is used as it is.
  nimbo_x_lock_pid "$NIMBO_XVFB_DISPLAY" >/dev/null && return 0
  local pid_file pid lock
  pid_file="$(nimbo_xvfb_pid_file "$WINEPREFIX")"
  setsid Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  pid=$!
  # Written at once, so that an interrupted start still finds its server.
  echo "$pid" >"$pid_file"
  for _ in $(seq 1 50); do
    if lock=$(nimbo_x_lock_pid "$NIMBO_XVFB_DISPLAY") && [ -S "/tmp/.X11-unix/X${NIMBO_XVFB_DISPLAY}" ]; then
      # setsid runs Xvfb in its own process; should it ever fork instead, the
      # server's lock file names the process that serves the display.
      if [ "$lock" != "$pid" ] && nimbo_is_xvfb "$lock" "$NIMBO_XVFB_DISPLAY"; then
        echo "$lock" >"$pid_file"
      fi
      return 0
    fi
    sleep 0.1
  done
}

start_slot() {
  nimbo_wine_slot "$1"
  start_xvfb
  mkdir -p "$WINEPREFIX"
  # The persistent server first, so the services that wineboot starts stay up
  # (with their output on /dev/null) for the whole test run.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wineboot -i </dev/null >/dev/null 2>&1 || true
  # A fresh prefix knows no viewer for text files; a Windows machine opens them
  # in Notepad, and the editor's help commands rely on that.
  wine reg add 'HKCR\.txt' /ve /d txtfile /f </dev/null >/dev/null 2>&1 || true
  # The dialog tests and the ACI panel's soak open and close hundreds of
  # top-level windows. There is no window manager on the test display, so the
  # X11 driver, which waits up to two seconds for one whenever a window it
  # manages goes away, manages none of theirs: each dialog then goes at once
  # (they stay real Win32 windows).
  for program in widgets_value_entry_test.exe widgets_adjust_value_test.exe editor_aci_panel_test.exe; do
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver" /v Managed /d N /f \
      </dev/null >/dev/null 2>&1 || true
  done
  echo "wine prefix ready: $WINEPREFIX on display $DISPLAY"
}

# A prefix takes more than a gigabyte, nearly all of it DLLs that Wine only
# reads. The first prefix is made once; the others start as hard-linked copies
# of it. Wine saves a registry file by writing a new one and renaming it, so
# the prefixes' registries and user files never share their contents.
first_slot="${NIMBO_WINE_SLOT_LIST%% *}"
nimbo_wine_slot "$first_slot"
first_prefix="$WINEPREFIX"
if ! [ -e "$first_prefix/system.reg" ]; then
  mkdir -p "$first_prefix"
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wine reg add 'HKCR\.txt' /ve /d txtfile /f </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
fi
for slot in $slots; do
  nimbo_wine_slot "$slot"
  if [ "$WINEPREFIX" != "$first_prefix" ] && ! [ -e "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    cp -al "$first_prefix" "$WINEPREFIX"
  fi
done

# The slots start as children that a Ctrl-C ends as it ends this script; a
# signal to this script alone ends them too, so that none of them goes on to
# start a server after the caller has ended the prefixes.
slot_jobs=()
trap 'kill -TERM "${slot_jobs[@]}" 2>/dev/null; exit 130' INT
trap 'kill -TERM "${slot_jobs[@]}" 2>/dev/null; exit 143' TERM HUP
for slot in $slots; do
  (
    trap - INT QUIT
    start_slot "$slot"
  ) &
  slot_jobs+=($!)
done
wait
