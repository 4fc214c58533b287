#!/usr/bin/env bash
# Builds the snapshot program of a Windows build folder, runs it under Wine on
# that build's Xvfb display and turns its BMP files into PNG files.
# Usage: tools/snapshot/make-snapshots.sh [build folder] [output folder]
#   build folder defaults to build/win32, output to <build folder>/snapshots.
# Wine runs in the build's first prefix only. What the script starts there
# (the X server, the wineserver and Wine's services) it ends when it exits,
# done, failed or interrupted; a prefix already in use (a test run's
# wine_start) is used and left as it is.
set -eu
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/tools/exit-cleanup.sh"
build="$(cd "${1:-$here/build/win32}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
nimbo_step cmake --build "$build" --target nimbo_snapshot nimbo_vgrid_demo nimbo_dialog_snapshots nimbo_vst >/dev/null
env_file="$build/wine-env.sh"
nimbo_wine_end_at_exit "$env_file" 0
nimbo_step "$here/tests/wine/wine-start.sh" "$env_file" 0 >/dev/null
. "$env_file"
raw="$(mktemp -d)"
remove_raw() { rm -rf "$raw"; }
nimbo_at_exit remove_raw
# Wine's helper processes inherit the standard handles: give them a file, not
# the caller's pipe, so a pipeline reading this script's output ends.
raw_windows="$(winepath -w "$raw" 2>/dev/null)"
status=0
for program in nimbo_snapshot nimbo_vgrid_demo nimbo_dialog_snapshots; do
  nimbo_step wine "$build/bin/$program.exe" "$raw_windows" </dev/null >>"$raw/log.txt" 2>&1 || status=$?
done
grep -v '^[0-9a-f]*:fixme' "$raw/log.txt" >&2 || true
for bmp in "$raw"/*.bmp; do
  convert "$bmp" "$out/$(basename "${bmp%.bmp}").png"
done
echo "snapshots written to $out"
exit $status
