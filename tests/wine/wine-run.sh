#!/usr/bin/env bash
# Runs one Windows program under Wine with this build's prefix and display.
# Usage: wine-run.sh <wine-env.sh> <program.exe> [args...]
set -u
. "$1"
shift
exec wine "$@"
