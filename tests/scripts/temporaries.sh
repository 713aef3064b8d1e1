#!/bin/bash
# The temporaries of map saves and of the settings: links planted at the names of the
# temporaries ("NEU.PCX~vemo", "NEU.KTE~vemo") leave their targets unchanged after
# "Karte speichern" as NEU; at start-up, what killed runs left is finished or removed,
# while the temporaries of a program still running, links, directories and the user's own
# files under names like those of a temporary ("C1.PDT.backup") stay.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
mkdir -p elsewhere
printf 'mine' > elsewhere/own.txt
ln -s "$work/elsewhere/own.txt" NEU.PCX~vemo
ln -s "$work/elsewhere/own.txt" NEU.KTE~vemo
ln -s "$work/elsewhere/none.txt" C1.PDT~vemo

ende='key Enter
expect Haupt-Menü
key Tab 4
key Enter'
cat > save.vs <<EOF2
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
key Tab 6
key Enter
expect (ohne Erweiterung)
type NEU
key Tab 2
key Enter
expect in der Gegend sind auch:
$ende
EOF2
run_script save.vs
expect_status 0 "save as NEU"
[ "$(cat elsewhere/own.txt)" = mine ] || fail "the link's target was written"
[ ! -e elsewhere/none.txt ] || fail "a file was made through the settings link"
[ "$(stat -c %s NEU.KTE)" -eq 128 ] || fail "NEU.KTE was not saved"
[ ! -L NEU.PCX ] && [ ! -L NEU.KTE ] || fail "the saved pair is a link"
cmp -s <(head -c 4 NEU.PCX) <(head -c 4 STANDARD.PCX) || fail "NEU.PCX is no picture"

# Leftovers of killed runs (process 999999999 never runs), and a save of process 1, which
# runs as long as the system does.
dead=999999999
cp STANDARD.KTE eigen.kte
python3 -c 'import struct, sys
open(sys.argv[1], "wb").write(struct.pack("<4f", 8.0, 53.0, 9.0, 52.0) + bytes(112))' \
  "EIGEN.KTE~vemo.$dead.abcdefghijkl"
rm eigen.kte
cp STANDARD.PCX EIGEN.PCX
cp STANDARD.KTE EIGEN.KTE
printf 'x' > "ALT.PCX~vemo.$dead.mnopqrstuvwx"
printf 'x' > "ALT.KTE~vemo.$dead.mnopqrstuvwx"
printf 'x' > "C1.PDT~vemo.$dead.aaaaaaaaaaaa"
printf 'x' > "LAUF.KTE~vemo.1.bbbbbbbbbbbb"
printf 'x' > "C1.PDT~vemo.1.cccccccccccc"
kept=(C1.PDT.Ab12Cd C1.PDT.backup C1.PDT.201912 C1.PDT.sicher "LAUF.KTE~vemo.1.bbbbbbbbbbbb"
  "C1.PDT~vemo.1.cccccccccccc" "C1.PDT~vemo.$dead.dddddddddddd" "D.KTE~vemo.$dead.eeeeeeeeeeee")
for name in C1.PDT.Ab12Cd C1.PDT.backup C1.PDT.201912 C1.PDT.sicher; do cp C1.PDT "$name"; done
ln -s "$work/elsewhere/own.txt" "C1.PDT~vemo.$dead.dddddddddddd"
mkdir "D.KTE~vemo.$dead.eeeeeeeeeeee"
printf 'expect in der Gegend sind auch:\n%s\n' "$ende" > start.vs
run_script start.vs
expect_status 0 "start with leftovers"
for gone in "EIGEN.KTE~vemo.$dead.abcdefghijkl" "ALT.PCX~vemo.$dead.mnopqrstuvwx" \
  "ALT.KTE~vemo.$dead.mnopqrstuvwx" "C1.PDT~vemo.$dead.aaaaaaaaaaaa"; do
  [ ! -e "$gone" ] || fail "$gone is still there"
done
for name in "${kept[@]}"; do [ -e "$name" ] || fail "$name was removed"; done
cmp -s C1.PDT.backup "C1.PDT.201912" || fail "the user's copies of the settings changed"
[ "$(cat elsewhere/own.txt)" = mine ] || fail "the link's target was changed"
[ ! -e ALT.KTE ] && [ ! -e ALT.PCX ] || fail "a save that renamed nothing was finished"
python3 -c 'import struct
assert struct.unpack("<4f", open("EIGEN.KTE", "rb").read()[:16]) == (8.0, 53.0, 9.0, 52.0)' ||
  fail "the save killed between its renames was not finished"
[ "$(ls | grep -c '~vemo\.')" -eq 4 ] || fail "temporaries left: $(ls | grep '~vemo')"
echo "ok"
