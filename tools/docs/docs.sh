#!/bin/bash
# The README's screenshots, made by the program itself: vemo-script runs
# tools/docs/screenshots.vs headless on the built data files, the bundled standard map and
# the default settings, in a scratch directory with the sample list docs/kunden.txt, and
# the screenshots land in docs/. The same program and data give the same bytes.
#   tools/docs/docs.sh [BUILD_DIR]     (make docs)
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only the files a first start finds: no settings file, no maps or lists of earlier runs.
for file in C1.MDB VEMO3HLP.MDB VEMO3.FNT STANDARD.KTE STANDARD.PCX; do
  cp "$build/share/vemo/$file" "$work/"
done
cp "$source_dir/docs/kunden.txt" "$work/"
status=0
(cd "$work" && "$build/vemo-script" "$source_dir/tools/docs/screenshots.vs") || status=$?
if [ "$status" -ne 0 ]; then
  echo "docs: vemo-script ended with status $status" >&2
  exit 1
fi
for png in start.png liste.png; do
  cp "$work/$png" "$source_dir/docs/$png"
  echo "docs/$png"
done
