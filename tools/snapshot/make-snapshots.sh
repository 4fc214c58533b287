#!/usr/bin/env bash
# Builds the snapshot program of a Windows build folder, runs it under Wine on
# that build's Xvfb display and turns its BMP files into PNG files.
# Usage: tools/snapshot/make-snapshots.sh [build folder] [output folder]
#   build folder defaults to build/win32, output to <build folder>/snapshots.
set -eu
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$here/build/win32}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target nimbo_snapshot nimbo_vgrid_demo nimbo_dialog_snapshots nimbo_vst >/dev/null
env_file="$build/wine-env.sh"
"$here/tests/wine/wine-start.sh" "$env_file" >/dev/null
. "$env_file"
raw="$(mktemp -d)"
trap 'rm -rf "$raw"' EXIT
# Wine's helper processes inherit the standard handles: give them a file, not
# the caller's pipe, so a pipeline reading this script's output ends.
status=0
wine "$build/bin/nimbo_snapshot.exe" "$(winepath -w "$raw" 2>/dev/null)" </dev/null >"$raw/log.txt" 2>&1 || status=$?
wine "$build/bin/nimbo_vgrid_demo.exe" "$(winepath -w "$raw" 2>/dev/null)" </dev/null >>"$raw/log.txt" 2>&1 || status=$?
wine "$build/bin/nimbo_dialog_snapshots.exe" "$(winepath -w "$raw" 2>/dev/null)" </dev/null >>"$raw/log.txt" 2>&1 || status=$?
grep -v '^[0-9a-f]*:fixme' "$raw/log.txt" >&2 || true
for bmp in "$raw"/*.bmp; do
  convert "$bmp" "$out/$(basename "${bmp%.bmp}").png"
done
echo "snapshots written to $out"
exit $status
