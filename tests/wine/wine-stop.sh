#!/usr/bin/env bash
# Ends the wineserver and the X server of each of the build's Wine prefixes.
set -u
. "$1"
for slot in $NIMBO_WINE_SLOT_LIST; do
  nimbo_wine_slot "$slot"
  wineserver -k </dev/null >/dev/null 2>&1 || true
  pkill -f "Xvfb $DISPLAY " >/dev/null 2>&1 || true
done
exit 0
