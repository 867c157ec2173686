#!/bin/sh
# Every help page must pass HTML Tidy without an error or a warning: the pages are read by whatever
# browser the desktop opens, so they keep to plain, valid HTML5.
# Usage: help_pages_valid.sh <help folder>
help=$1
if ! command -v tidy >/dev/null 2>&1; then
  echo "tidy is not installed (Debian package tidy; scripts/setup.sh installs it)"
  exit 1
fi
status=0
count=0
for page in "$help"/*.htm; do
  count=$((count + 1))
  if ! out=$(tidy -q -e "$page" 2>&1); then
    echo "$page:"
    printf '%s\n' "$out"
    status=1
  fi
done
[ "$count" -gt 0 ] || { echo "no pages in $help"; exit 1; }
echo "$count pages checked"
exit $status
