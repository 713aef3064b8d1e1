#!/bin/bash
# Includes point down the layers only. Each folder of src/ is one layer, and the table
# below lists them bottom-up; a file may include files of its own layer and of the layers
# below it. A file in a folder the table does not know fails too, so that a new folder is
# given its layer here.
set -u
src="${VEMO_SOURCE_DIR:?}/src"

# folder (or file pattern under src/)   layer   name
layerTable=(
  "platform      0 platform"
  "data          1 data"
  "mapmodel      2 map-model"
  "windowkit     2 window-kit"
  "state         3 program-state"
  "map           4 commands"
  "places        4 commands"
  "routes        4 commands"
  "lists         4 commands"
  "mapfiles      4 commands"
  "print         4 commands"
  "help          4 commands"
  "shell         5 shell"
  "main_*.cpp    6 entry-point"
)

# "LAYER NAME" of a path relative to src/, or "-1 none".
layerOf() {
  local row folder layer name
  for row in "${layerTable[@]}"; do
    read -r folder layer name <<<"$row"
    # shellcheck disable=SC2053 # the folder column may be a pattern
    if [[ "$1" == "$folder"/* || "$1" == $folder ]]; then
      echo "$layer $name"
      return
    fi
  done
  echo "-1 none"
}

faults=0
cd "$src" || exit 1
while IFS= read -r file; do
  file=${file#./}
  read -r own ownName <<<"$(layerOf "$file")"
  if [ "$own" -lt 0 ]; then
    echo "FAIL: $file is in no layer (give its folder one in tests/scripts/layers.sh)"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    [ -f "$included" ] || continue # a system or library header, or one beside the file
    read -r theirs theirName <<<"$(layerOf "$included")"
    if [ "$theirs" -gt "$own" ]; then
      echo "FAIL: $file ($ownName) includes $included ($theirName)"
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sort)

[ $faults -eq 0 ] || exit 1
echo "ok"
