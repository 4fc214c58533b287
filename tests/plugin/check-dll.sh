#!/usr/bin/env bash
# Checks the Windows plug-in's PE tables: "main" is exported undecorated, and
# the DLL imports nothing but Windows system libraries (the MinGW runtime is
# linked in statically).
# Usage: check-dll.sh <objdump> <dll>
set -eu
objdump="$1"
dll="$2"
table=$("$objdump" -p "$dll")
exports=$(printf '%s\n' "$table" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s*\[ *[0-9]+\]' | awk '{print $NF}')
if [ "$exports" != "main" ]; then
  echo "exports are not exactly 'main':"; printf '%s\n' "$exports"; exit 1
fi
imports=$(printf '%s\n' "$table" | awk '/DLL Name:/ {print toupper($3)}' | sort -u)
allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|COMDLG32|SHELL32|COMCTL32|MSVCRT|OLE32|MSIMG32|WINMM)\.DLL$'
bad=$(printf '%s\n' "$imports" | grep -Ev "$allowed" || true)
if [ -n "$bad" ]; then
  echo "imports beyond the system libraries:"; printf '%s\n' "$bad"; exit 1
fi
echo "exports: $exports"
echo "imports: $(printf '%s ' $imports)"
echo "1 passed, 0 failed"
