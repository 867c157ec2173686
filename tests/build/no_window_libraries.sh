#!/bin/sh
# Fails when any of the given programs or libraries loads a library of the window system (Qt, the
# platform's UI half, Orvand's drawing or the program's windows): the model and its tests must
# run without them.
status=0
for file in "$@"; do
  deps=$(ldd "$file") || { echo "cannot list the libraries of $file"; exit 1; }
  found=$(printf '%s\n' "$deps" | grep -E 'libQt|libplatform_ui\.so|liborvand\.so|libdravoline_ui\.so')
  if [ -n "$found" ]; then
    echo "$file loads window libraries:"
    printf '%s\n' "$found"
    status=1
  else
    echo "$file: $(printf '%s\n' "$deps" | wc -l) libraries, none of the window system"
  fi
done
exit $status
