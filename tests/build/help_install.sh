#!/bin/sh
# Installs the build into a scratch prefix and checks that the help lands in share/dravoline/help next
# to the picture library, so the pages' relative picture links (../pixoran/...) hold once installed.
# Usage: help_install.sh <build folder> <scratch prefix> <topic table> <source data folder>
build=$1 prefix=$2 topics=$3 data=$4
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
share=$prefix/share/dravoline
status=0
for f in index.htm help.css $(awk -F'\t' '!/^#/ && $2 != "" {print $2}' "$topics"); do
  [ -f "$share/help/$f" ] || { echo "missing after install: share/dravoline/help/$f"; status=1; }
done
if [ -d "$data/pixoran" ] && [ ! -d "$share/pixoran" ]; then
  echo "the picture library is not installed next to the help"
  status=1
fi
[ $status -eq 0 ] && echo "help installed in $share/help"
exit $status
