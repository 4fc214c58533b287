#!/usr/bin/env bash
# Prepares the build's Wine prefixes, each with an X server for its windows and
# one wineserver kept alive so each test program starts quickly. The prefixes
# are prepared side by side.
set -eu
. "$1"

start_slot() {
  nimbo_wine_slot "$1"
  if ! [ -e "/tmp/.X11-unix/X${NIMBO_XVFB_DISPLAY}" ]; then
    setsid -f Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X${NIMBO_XVFB_DISPLAY}" ] && break
      sleep 0.1
    done
  fi
  mkdir -p "$WINEPREFIX"
  # The persistent server first, so the services that wineboot starts stay up
  # (with their output on /dev/null) for the whole test run.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wineboot -i </dev/null >/dev/null 2>&1 || true
  # A fresh prefix knows no viewer for text files; a Windows machine opens them
  # in Notepad, and the editor's help commands rely on that.
  wine reg add 'HKCR\.txt' /ve /d txtfile /f </dev/null >/dev/null 2>&1 || true
  echo "wine prefix ready: $WINEPREFIX on display $DISPLAY"
}

for slot in $NIMBO_WINE_SLOT_LIST; do
  start_slot "$slot" &
done
wait
