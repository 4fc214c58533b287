#!/usr/bin/env bash
# End-to-end speed and peak memory of nimbo-render on a long file, against
# sox's reverb on the same file in the same run, then of a batch:
#   bench/render-vs-sox.sh build/linux [minutes] [batch files] [batch seconds]
# Makes a stereo 44100 Hz 16-bit file of pink noise (10 minutes by default),
# renders it with the default settings (preset 1, the automatic tail) and
# with sox in.wav out.wav reverb, and prints wall time, real-time factor and
# peak resident memory (/usr/bin/time -v) of each. Then the batch: 64 inputs
# of one minute (by default) rendered with --output-dir, --jobs 1 against
# the default (one job per core the script may use: run it under taskset to
# choose them), and the speed-up with its share of the core count. Needs sox
# and time.
set -euo pipefail
build=${1:-build/linux}
minutes=${2:-10}
batch_files=${3:-64}
batch_seconds=${4:-60}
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

# The batch: one file of pink noise under many names (hard links).
cores=$(nproc)
rm -f "$work/in.wav" "$work/nimbo.wav" "$work/sox.wav"
mkdir "$work/batch"
sox -n -r 44100 -c 2 -b 16 "$work/batch/take-1.wav" synth "$batch_seconds" pinknoise vol 0.3 2>/dev/null
for n in $(seq 2 "$batch_files"); do ln "$work/batch/take-1.wav" "$work/batch/take-$n.wav"; done
echo "$batch_files inputs of $batch_seconds s (--output-dir), $cores cores usable:"
seconds=$((batch_files * batch_seconds))
measure jobs-1 "$build/bin/nimbo-render" --input "$work"/batch/*.wav --output-dir "$work/wet" --jobs 1 --quiet
rm -rf "$work/wet"
measure jobs-default "$build/bin/nimbo-render" --input "$work"/batch/*.wav --output-dir "$work/wet" --quiet
awk -v a="$(cat "$work/jobs-1.wall")" -v b="$(cat "$work/jobs-default.wall")" -v n="$cores" \
  'BEGIN {printf "the default (%d jobs) renders the batch %.2f times as fast as --jobs 1 (%.2f x %d cores)\n", n, a / b, a / b / n, n}'
