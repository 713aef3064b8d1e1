#!/bin/bash
# mkdata on faulty help, font and motorway assets: the error names the asset and its line, and
# the data files already in the output directory stay as they were (no half files).
. "$(dirname "$0")/lib.sh" || exit 1
enter_temp_dir

mkdata="$(dirname "$VEMO_SCRIPT")/mkdata"
[ -x "$mkdata" ] || fail "no mkdata next to $VEMO_SCRIPT"

# expect_failure NAME: runs mkdata on $work/assets and checks message and output dir.
expect_failure() {
  local name=$1 pattern=$2
  mkdir -p "$work/out"
  for f in C1.MDB VEMO3HLP.MDB VEMO3.FNT; do echo old > "$work/out/$f"; done
  if "$mkdata" "$work/assets" "$work/out" 2> "$work/err.txt"; then fail "$name: mkdata succeeded"; fi
  grep -q -- "$pattern" "$work/err.txt" || fail "$name: message '$(cat "$work/err.txt")' lacks '$pattern'"
  for f in C1.MDB VEMO3HLP.MDB VEMO3.FNT; do
    [ "$(cat "$work/out/$f")" = old ] || fail "$name: $f was replaced"
  done
  [ -z "$(ls "$work/out" | grep -v -x -e C1.MDB -e VEMO3HLP.MDB -e VEMO3.FNT)" ] ||
    fail "$name: leftovers $(ls "$work/out")"
}

fresh_assets() {
  rm -rf "$work/assets"
  cp -r "$VEMO_SOURCE_DIR/assets" "$work/assets"
}

fresh_assets
long=$(printf 'x%.0s' $(seq 1 61))
printf '%s\n' "$long" >> "$work/assets/help.txt"
line=$(wc -l < "$work/assets/help.txt")
expect_failure "long help line" "help.txt:$line: longer than 60 bytes"

fresh_assets
printf 'ein \\s7 kaputter Farbwechsel\n' >> "$work/assets/help.txt"
expect_failure "broken colour mark" "help.txt:.*: a colour mark"

fresh_assets
printf 'XXXXX zu früh\n' >> "$work/assets/help.txt"
expect_failure "early end mark" "help.txt:.*: a line starting with XXXXX"

fresh_assets
printf '== Farben\nnoch einmal\n' >> "$work/assets/help.txt"
expect_failure "topic twice" "help.txt:.*: a topic named twice"

fresh_assets
line=$(grep -n '^= 65 A$' "$work/assets/mapfont.txt" | cut -d: -f1)
sed -i "$((line + 1))s/.*/.#/" "$work/assets/mapfont.txt"
expect_failure "short glyph row" "mapfont.txt:$((line + 1)): a glyph needs eight rows"

fresh_assets
sed -i 's/^= 66 B$/= 66 C/' "$work/assets/mapfont.txt"
expect_failure "wrong character label" "mapfont.txt:.*: the character shown is not that of code 66"

fresh_assets
printf '= 65 A\n....\n....\n....\n....\n....\n....\n....\n....\n' >> "$work/assets/mapfont.txt"
expect_failure "glyph twice" "mapfont.txt:.*: code 65 drawn twice"

# A motorway waypoint at a namesake far off the line of its neighbours (Simbach near
# Landau on the A94 between Marktl and Passau).
fresh_assets
printf 'A94 test\n@12.8500 48.2500 Marktl\n@12.7389 48.5661 Simbach\n@13.4300 48.5600 Passau\n' \
  >> "$work/assets/motorways.txt"
line=$(($(wc -l < "$work/assets/motorways.txt") - 1))
expect_failure "waypoint off the line" "motorways.txt:$line: waypoint 32 km off the line of its neighbours"
echo ok
