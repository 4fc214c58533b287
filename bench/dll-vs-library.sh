#!/usr/bin/env bash
# The Windows DLLs against the Linux library, timed in one run by the same
# host program (nimbo-vst-timing: the library loaded through main,
# processReplacing, 48000 Hz, "R1 PLATE 1", best of several passes):
#   bench/dll-vs-library.sh [build-root] [core] [rounds] [-- timing options...]
# build-root holds linux/, win32/ and win64/ (default build), each built
# (cmake --build --preset <name> --target nimbo-vst-timing); core is the one
# every run is pinned to (default 14). The three programs take turns, round
# after round (3 by default); the fastest round of each counts. Options after
# -- go to every run (for example --input both --passes 7).
# Prints ns per stereo frame for each library at 16, 64 and 512 frames and the
# DLL's time over the library's. The DLLs run under Wine in a prefix of their
# own (<build-root>/wine-bench, made on the first run); the script starts its
# wineserver off the pinned core and ends it on exit. No X server is needed.
set -euo pipefail
positional=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do positional+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
extra=("$@")
root=${positional[0]:-build}
core=${positional[1]:-14}
rounds=${positional[2]:-3}

for target in linux/bin/nimbo-vst-timing win32/bin/nimbo-vst-timing.exe win64/bin/nimbo-vst-timing.exe; do
  [ -x "$root/$target" ] || [ -f "$root/$target" ] || {
    echo "dll-vs-library: $root/$target is missing (cmake --build --preset ${target%%/*} --target nimbo-vst-timing)" >&2
    exit 1
  }
done
command -v wine >/dev/null || { echo "dll-vs-library: wine is needed" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX
WINEPREFIX=$(cd "$root" && pwd)/wine-bench
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
others=$(awk -v core="$core" 'BEGIN {n = 0} /^processor/ {if ($3 != core) {printf "%s%s", (n++ ? "," : ""), $3}}' /proc/cpuinfo)
stop_wine() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_wine EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$WINEPREFIX"
# The server first, off the pinned core, and kept alive for the whole run;
# then Wine's services (services.exe, winedevice.exe and the rest), which the
# first program of the server's life starts and which inherit its processor
# affinity: started here, they too stay off the pinned core.
taskset -c "${others:-0}" wineserver -p </dev/null >/dev/null 2>&1
boot=()
[ -e "$WINEPREFIX/system.reg" ] || boot=(-i)
taskset -c "${others:-0}" wineboot "${boot[@]}" </dev/null >/dev/null 2>&1 || true

run() {  # name, round, program...
  local name=$1 round=$2; shift 2
  # Wine's own output goes to a file, as in tests/wine/wine-run.sh: helper
  # processes it starts may hold the standard output open.
  if ! taskset -c "$core" "$@" "${extra[@]}" </dev/null >"$work/$name.$round" 2>"$work/$name.$round.err"; then
    cat "$work/$name.$round.err" >&2
    echo "dll-vs-library: $name failed" >&2
    exit 1
  fi
}
for round in $(seq 1 "$rounds"); do
  run linux "$round" "$root/linux/bin/nimbo-vst-timing" --plugin "$root/linux/bin/Nimbo-V1.so"
  run win64 "$round" wine "$root/win64/bin/nimbo-vst-timing.exe"
  run win32 "$round" wine "$root/win32/bin/nimbo-vst-timing.exe"
done

echo "ns per stereo frame through processReplacing, core $core, fastest of $rounds rounds" \
  "(the DLL's time over the library's)"
awk '
  FNR == 1 { split(FILENAME, part, "/"); split(part[length(part)], name, "."); lib = name[1] }
  NF == 3 {
    key = $1 " " $2
    if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    if (!((lib, key) in best) || $3 < best[lib, key]) best[lib, key] = $3
  }
  END {
    printf "%-8s %6s %14s %20s %20s\n", "input", "block", "Linux library", "64-bit DLL", "32-bit DLL"
    for (i = 1; i <= n; ++i) {
      key = order[i]; split(key, k, " ")
      l = best["linux", key]
      printf "%-8s %6s %14.2f", k[1], k[2], l
      for (j = 1; j <= 2; ++j) {
        lib = j == 1 ? "win64" : "win32"
        if ((lib, key) in best) printf " %12.2f (%4.2fx)", best[lib, key], best[lib, key] / l
        else printf " %20s", "-"
      }
      printf "\n"
    }
  }' $(ls "$work"/linux.* "$work"/win64.* "$work"/win32.* | grep -v '\.err$')
