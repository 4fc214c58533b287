#!/usr/bin/env bash
# Installs the build and test packages when any of them is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
needed=$(grep -Eo '^\s+[a-z0-9][a-z0-9.+:-]*( [a-z0-9][a-z0-9.+:-]*)*' "$here/.ci/install-deps.sh" | tr ' ' '\n' | grep -v '^$' | sort -u)
missing=0
for package in $needed; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing=1
    break
  fi
done
if [ "$missing" = 1 ]; then
  bash "$here/.ci/install-deps.sh"
fi
