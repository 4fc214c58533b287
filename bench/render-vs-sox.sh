#!/usr/bin/env bash
# End-to-end speed and peak memory of nimbo-render on a long file, against
# sox's reverb on the same file in the same run:
#   bench/render-vs-sox.sh build/linux [minutes]
# Makes a stereo 44100 Hz 16-bit file of pink noise (10 minutes by default),
# renders it with the default settings (preset 1, the automatic tail) and
# with sox in.wav out.wav reverb, and prints wall time, real-time factor and
# peak resident memory (/usr/bin/time -v) of each. Needs sox and time.
set -euo pipefail
build=${1:-build/linux}
minutes=${2:-10}
for tool in sox /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "render-vs-sox: $tool is needed (apt-get install sox time)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=$((minutes * 60))
sox -n -r 44100 -c 2 -b 16 "$work/in.wav" synth "$seconds" pinknoise vol 0.3 2>/dev/null

measure() {  # name, command...
  local name=$1; shift
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt"
  local wall rss
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i]; print s}' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  awk -v name="$name" -v wall="$wall" -v rss="$rss" -v audio="$seconds" \
    'BEGIN {printf "%-14s %7.2f s  %6.0fx real time  %7.1f MB peak\n", name, wall, audio / wall, rss / 1024}'
  echo "$wall" >"$work/$name.wall"
}
echo "$minutes minutes of stereo 44100 Hz 16-bit audio:"
measure nimbo-render "$build/bin/nimbo-render" --input "$work/in.wav" --output "$work/nimbo.wav"
measure sox sox "$work/in.wav" "$work/sox.wav" reverb
awk -v a="$(cat "$work/nimbo-render.wall")" -v b="$(cat "$work/sox.wall")" \
  'BEGIN {printf "nimbo-render takes %.2f times the time of sox reverb\n", a / b}'
