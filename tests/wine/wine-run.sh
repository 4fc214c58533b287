#!/usr/bin/env bash
# Runs one Windows program under Wine in the prefix (and on the display) that
# CTest gave the test, or in the build's first prefix outside CTest.
# Usage: wine-run.sh <wine-env.sh> <program.exe> [args...]
#
# Wine may start helper processes (device services, the desktop) on behalf of
# the program, and they inherit its standard output. They outlive the program
# as long as the persistent wineserver runs, so the program's output goes to a
# file first: CTest then sees its pipe close when this script ends.
set -u
. "$1"
nimbo_wine_slot "$(nimbo_wine_ctest_slot)" || exit 1
shift
log=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
# Also when the test is ended (a timeout, an interrupted run).
trap 'rm -f "$log"' EXIT
wine "$@" </dev/null >"$log" 2>&1
status=$?
cat "$log"
exit $status
