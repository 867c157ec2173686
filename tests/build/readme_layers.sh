#!/bin/sh
# README SOURCE LAYER...: fails when the README's layer table does not list the model's layers as
# the build orders them (the rows numbered from 2, one folder each), or when a folder at the top of
# the source tree is named in neither of its tables.
readme=$1
source=$2
shift 2
[ -f "$readme" ] || { echo "no README $readme"; exit 1; }
status=0
table=$(echo $(sed -n -E 's/^\| *([2-9]|[1-9][0-9]) *\| *`([a-z]+)\/` *\|.*/\2/p' "$readme"))
build=$(echo "$@")
if [ "$table" != "$build" ]; then
  echo "the README's layer table lists: $table"
  echo "the build orders the layers:    $build"
  status=1
fi
for dir in "$source"/*/; do
  name=$(basename "$dir")
  case $name in build*) continue ;; esac
  if ! grep -q "^|.*\`$name/" "$readme"; then
    echo "the README's tables do not name the folder $name/"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "layers in the build's order: $build; every top folder named"
exit $status
