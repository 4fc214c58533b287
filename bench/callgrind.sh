#!/bin/sh
# Instructions per stereo frame of the block process (ProcessReplace only,
# after a warm-up), counted by callgrind over the release build's driver:
#   bench/callgrind.sh <build dir> [block frames] [rate] [presets...]
# Presets are factory numbers, "plate" or "longest"; all 73 factory presets
# when none are given. Prints one row per preset for each code path the
# driver offers (the baseline, and the AVX2 path where the processor has it),
# then the minimum, median and maximum of each column. JOBS (default 6)
# callgrind runs go at once; CHANNELS=apart counts the block process run
# channel by channel (the driver's --channels apart).
set -eu
if [ "${1:-}" = "--one" ]; then
  # --one <out dir> <driver> <block> <rate> <frames> <path> <preset>
  out=$2 driver=$3 block=$4 rate=$5 frames=$6 path=$7 preset=$8
  valgrind --tool=callgrind --callgrind-out-file="$out/$path.$preset.cg" --toggle-collect='ProcessReplace*' \
    "$driver" --path "$path" --preset "$preset" --block "$block" --rate "$rate" --frames "$frames" --channels "${CHANNELS:-together}" \
    >"$out/$path.$preset.txt" 2>/dev/null
  n=$(sed -n 's/^frames \([0-9]*\).*/\1/p' "$out/$path.$preset.txt")
  total=$(callgrind_annotate "$out/$path.$preset.cg" 2>/dev/null |
    sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
  awk -v t="$total" -v f="$n" 'BEGIN { printf "%.1f\n", t / f }' >"$out/$path.$preset"
  exit 0
fi

build=${1:?build directory}
block=${2:-512}
rate=${3:-44100}
if [ $# -gt 3 ]; then shift 3; else set --; fi
[ $# -gt 0 ] || set -- $(seq 1 73)
driver="$build/bin/nimbo-callgrind-driver"
frames=$((block * 100 > 51200 ? block * 100 : 51200))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

paths=baseline
"$driver" --path avx2 --frames 1 >/dev/null 2>&1 && paths="baseline avx2"

for path in $paths; do
  for preset in "$@"; do echo "$path $preset"; done
done | xargs -P "${JOBS:-6}" -n 2 "$0" --one "$out" "$driver" "$block" "$rate" "$frames"

echo "instructions per stereo frame, blocks of $block, $rate Hz"
printf '%-8s' preset; for path in $paths; do printf ' %9s' "$path"; done; echo
for preset in "$@"; do
  printf '%-8s' "$preset"
  for path in $paths; do printf ' %9s' "$(cat "$out/$path.$preset")"; done
  echo
done
for path in $paths; do
  for preset in "$@"; do cat "$out/$path.$preset"; done | sort -n | awk -v p="$path" \
    '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
       printf "%-8s min %.1f  median %.1f  max %.1f\n", p, v[1], m, v[NR] }'
done
