#!/usr/bin/env bash
# Ends the build's wineserver and its X server.
set -u
. "$1"
wineserver -k </dev/null >/dev/null 2>&1 || true
pkill -f "Xvfb $DISPLAY " >/dev/null 2>&1 || true
exit 0
