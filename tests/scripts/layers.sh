#!/bin/bash
# Includes point down the layers only: platform < data < map model < program state <
# commands < shell < the two program entry points. A file may include files of its own
# layer and of the layers below it; a file in a folder the table does not know fails too,
# so that a new folder is given its layer here.
set -u
src="${VEMO_SOURCE_DIR:?}/src"

layerName=(platform data "map model" "program state" commands shell "entry point")

# The layer number of a path relative to src/, or -1.
layerOf() {
  case "$1" in
    platform/*) echo 0 ;;
    data/*) echo 1 ;;
    map/mapview.* | map/mapfont.* | map/mapfonttext.* | map/raster.*) echo 2 ;;
    shell/state.h | shell/settings.* | shell/boxes.* | shell/currentplace.* | shell/display_detect.* | \
      shell/windowkit/*)
      echo 3 ;;
    map/* | places/* | routes/* | lists/* | mapfiles/* | print/* | help/*) echo 4 ;;
    shell/*) echo 5 ;;
    main_*.cpp) echo 6 ;;
    *) echo -1 ;;
  esac
}

faults=0
cd "$src" || exit 1
while IFS= read -r file; do
  file=${file#./}
  own=$(layerOf "$file")
  if [ "$own" -lt 0 ]; then
    echo "FAIL: $file is in no layer (give its folder one in tests/scripts/layers.sh)"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    [ -f "$included" ] || continue # a system or library header
    theirs=$(layerOf "$included")
    if [ "$theirs" -gt "$own" ]; then
      echo "FAIL: $file (${layerName[$own]}) includes $included (${layerName[$theirs]})"
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sort)

[ $faults -eq 0 ] || exit 1
echo "ok"
