#!/bin/sh
# Instructions per stereo frame of the block process, counted by callgrind
# over the release build's driver:
#   bench/callgrind.sh <build dir> [plate|longest] [blocks]
set -eu
build=${1:?build directory}
record=${2:-plate}
blocks=${3:-2000}
out=$(mktemp -d)
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --toggle-collect='ProcessReplace*' \
  "$build/bin/nimbo-callgrind-driver" "$record" "$blocks" >"$out/driver.txt" 2>"$out/valgrind.txt"
frames=$(sed -n 's/^frames \([0-9]*\).*/\1/p' "$out/driver.txt")
total=$(callgrind_annotate "$out/callgrind.out" 2>/dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
awk -v r="$record" -v t="$total" -v f="$frames" 'BEGIN { printf "%s: %d instructions over %d stereo frames: %.1f per frame\n", r, t, f, t / f }'
rm -rf "$out"
