#!/usr/bin/env bash
# Ends everything Wine runs in the build's Wine prefixes (the persistent
# wineservers, the services, any program still running) and the X servers
# wine-start.sh started for them; fails when a process cannot be ended.
# Usage: wine-stop.sh <wine-env.sh> [slot...]   (every slot by default)
set -u
. "$(dirname "$0")/wine-procs.sh"
status=0
nimbo_end_wine_env "$@" || status=1
# What wine_exit_cleanup_test leaves in its own prefix when it is killed.
nimbo_end_wine_exit_test "$1" || status=1
exit $status
