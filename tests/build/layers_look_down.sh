#!/bin/sh
# The model's libraries, lowest layer first, each given as LIBRARY or LIBRARY=FOLDER, FOLDER holding
# the headers of that layer (its ui/ subfolders excepted: they build into the window library).
# Fails when a library loads one of a higher layer, needs a symbol that only a higher layer defines,
# or defines a member of a class that the headers of a lower layer declare: a class lives in one
# layer, the one whose headers declare it.
export LC_ALL=C
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0
i=0
for arg in "$@"; do
  i=$((i + 1))
  lib=${arg%%=*}
  folder=
  [ "$lib" != "$arg" ] && folder=${arg#*=}
  [ -f "$lib" ] || { echo "no library $lib"; exit 1; }
  nm -D --defined-only "$lib" | awk 'NF == 3 { print $3 }' | sort -u > "$tmp/defined.$i" || exit 1
  nm -D --undefined-only "$lib" | awk '{ print $NF }' | sort -u > "$tmp/undefined.$i" || exit 1
  readelf -d "$lib" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' > "$tmp/needed.$i" || exit 1
  basename "$lib" >> "$tmp/names"
  # The classes the layer's headers define (not those they only name), one a line.
  : > "$tmp/classes.$i"
  if [ -n "$folder" ]; then
    [ -d "$folder" ] || { echo "no folder $folder"; exit 1; }
    find "$folder" -name '*.h' ! -path '*/ui/*' -exec sed -n -E \
      's/^[[:space:]]*(template[[:space:]]*<[^>]*>[[:space:]]*)?(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)([[:space:]]+final)?[[:space:]]*([:{].*)?$/\3/p' {} + |
      sort -u > "$tmp/classes.$i" || exit 1
  fi
  # The class (innermost scope) of every function or variable the library itself defines, as
  # "Class<TAB>symbol". Template arguments and the parameter list are left out of the scope.
  nm -D -C --defined-only "$lib" | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
    sed -n -e 'h' -e 's/^\(non-\)\{0,1\}virtual thunk to //' -e 's/operator()/operator_call/' \
        -e ':a' -e 's/<[^<>]*>//g' -e 'ta' -e 's/(.*//' -e '/::/!d' -e 's/::[^:]*$//' -e 's/.*:://' \
        -e 'G' -e 's/\n/\t/p' |
    sort -t "$(printf '\t')" -k1,1 > "$tmp/members.$i" || exit 1
done
count=$i
i=1
while [ "$i" -le "$count" ]; do
  lib=$(sed -n "${i}p" "$tmp/names")
  # What this layer and the ones below define, and what only the ones above define; the classes
  # only the layers below declare.
  : > "$tmp/below"; : > "$tmp/above"; : > "$tmp/above.names"; : > "$tmp/lower.classes"
  j=1
  while [ "$j" -le "$count" ]; do
    if [ "$j" -le "$i" ]; then cat "$tmp/defined.$j" >> "$tmp/below"
    else cat "$tmp/defined.$j" >> "$tmp/above"; sed -n "${j}p" "$tmp/names" >> "$tmp/above.names"; fi
    [ "$j" -lt "$i" ] && cat "$tmp/classes.$j" >> "$tmp/lower.classes"
    j=$((j + 1))
  done
  sort -u -o "$tmp/below" "$tmp/below"; sort -u -o "$tmp/above" "$tmp/above"
  sort -u "$tmp/lower.classes" | comm -23 - "$tmp/classes.$i" > "$tmp/foreign.classes"
  loads=$(grep -Fxf "$tmp/above.names" "$tmp/needed.$i")
  upward=$(comm -23 "$tmp/above" "$tmp/below" | comm -12 - "$tmp/undefined.$i")
  split=$(join -t "$(printf '\t')" "$tmp/foreign.classes" "$tmp/members.$i" | cut -f2)
  if [ -n "$loads" ]; then
    echo "$lib loads a higher layer: $(echo $loads)"
    status=1
  fi
  if [ -n "$upward" ]; then
    echo "$lib needs symbols of a higher layer:"
    printf '%s\n' "$upward" | c++filt | sed 's/^/  /'
    status=1
  fi
  if [ -n "$split" ]; then
    echo "$lib defines members of classes that a lower layer declares:"
    printf '%s\n' "$split" | sed 's/^/  /'
    status=1
  fi
  if [ -z "$loads" ] && [ -z "$upward" ] && [ -z "$split" ]; then
    echo "$lib: needs $(wc -l < "$tmp/undefined.$i") symbols, none of a higher layer; defines $(wc -l < "$tmp/members.$i") members, none of a lower layer's class; loads $(echo $(cat "$tmp/needed.$i"))"
  fi
  i=$((i + 1))
done
exit $status
