#!/bin/sh
# The model's libraries, lowest layer first: fails when a library loads one of a higher layer, or
# needs a symbol that only a higher layer defines.
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0
i=0
for lib in "$@"; do
  i=$((i + 1))
  [ -f "$lib" ] || { echo "no library $lib"; exit 1; }
  nm -D --defined-only "$lib" | awk 'NF == 3 { print $3 }' | sort -u > "$tmp/defined.$i" || exit 1
  nm -D --undefined-only "$lib" | awk '{ print $NF }' | sort -u > "$tmp/undefined.$i" || exit 1
  readelf -d "$lib" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' > "$tmp/needed.$i" || exit 1
  basename "$lib" >> "$tmp/names"
done
count=$i
i=1
while [ "$i" -le "$count" ]; do
  lib=$(sed -n "${i}p" "$tmp/names")
  # What this layer and the ones below define, and what only the ones above define.
  : > "$tmp/below"; : > "$tmp/above"; : > "$tmp/above.names"
  j=1
  while [ "$j" -le "$count" ]; do
    if [ "$j" -le "$i" ]; then cat "$tmp/defined.$j" >> "$tmp/below"
    else cat "$tmp/defined.$j" >> "$tmp/above"; sed -n "${j}p" "$tmp/names" >> "$tmp/above.names"; fi
    j=$((j + 1))
  done
  sort -u -o "$tmp/below" "$tmp/below"; sort -u -o "$tmp/above" "$tmp/above"
  loads=$(grep -Fxf "$tmp/above.names" "$tmp/needed.$i")
  upward=$(comm -23 "$tmp/above" "$tmp/below" | comm -12 - "$tmp/undefined.$i")
  if [ -n "$loads" ]; then
    echo "$lib loads a higher layer: $(echo $loads)"
    status=1
  fi
  if [ -n "$upward" ]; then
    echo "$lib needs symbols of a higher layer:"
    printf '%s\n' "$upward" | c++filt | sed 's/^/  /'
    status=1
  fi
  if [ -z "$loads" ] && [ -z "$upward" ]; then
    echo "$lib: needs $(wc -l < "$tmp/undefined.$i") symbols, none of a higher layer; loads $(echo $(cat "$tmp/needed.$i"))"
  fi
  i=$((i + 1))
done
exit $status
