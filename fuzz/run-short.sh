#!/usr/bin/env bash
# Runs every fuzz target for a short, bounded time on a copy of its seed
# corpus. Usage: fuzz/run-short.sh <fuzz-build-dir> [runs]
# Exits non-zero when a target crashes (or is missing).
set -u
build=${1:?usage: run-short.sh <fuzz-build-dir> [runs]}
runs=${2:-200000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in bank_image_fuzz clipboard_block_fuzz block_process_fuzz; do
  binary="$build/bin/$target"
  if [ ! -x "$binary" ]; then
    echo "run-short: $binary not built" >&2
    status=1
    continue
  fi
  mkdir -p "$work/$target"
  # New inputs go to the scratch folder; the committed seeds stay as they are.
  if "$binary" -runs="$runs" -max_total_time=60 -artifact_prefix="$work/$target-" \
      "$work/$target" "$here/corpus/$target" >"$work/$target.log" 2>&1; then
    echo "run-short: $target: $(grep -E '^Done' "$work/$target.log" | tail -1)"
  else
    echo "run-short: $target FAILED" >&2
    tail -40 "$work/$target.log" >&2
    status=1
  fi
done
exit $status
