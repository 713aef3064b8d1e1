#!/bin/bash
# The map files and the route by mouse on the bundled data: a zoomed map saved through
# "Karte speichern" (a refused name, then BAYERN as the standard map, then BAYERN again
# over the warning, then a cancelled save), "Karte laden" of BAYERN by a double click in
# the file selector after "Karte zurücksetzen", "Tourenplanung" from the places menu;
# the next start shows BAYERN.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

map_entry() { mouse_click 178 $((105 + 14 * $1)); }
save_dialog='expect als standard speichern'
back_on_map='expect in der Gegend sind auch:'

{
  echo "expect 01561 Priestewitz"
  mouse_menu map
  map_entry 12 # Karte zoomen
  echo "expect Zoomen"
  echo "mouse 150 200 0"
  echo "mouse 150 200 1"
  echo "mouse 250 240 1"
  echo "mouse 250 240 0"
  echo "expect 01561 Priestewitz"
  # A name the check refuses, the warning's ok clicked, the dialog again.
  mouse_menu map
  map_entry 15 # Karte speichern
  echo "$save_dialog"
  mouse_click 270 119
  echo "type A*B"
  mouse_click 164 209
  echo "expect Fehler im NAMEN der Datei !"
  mouse_click 296 175
  echo "$save_dialog"
  mouse_click 270 119
  echo "type BAYERN"
  mouse_click 144 161 # als standard speichern
  mouse_click 164 209
  echo "$back_on_map"
  echo "screenshot saved.png"
  # The same name again: the overwrite warning's ok.
  mouse_menu map
  map_entry 15
  echo "$save_dialog"
  mouse_click 270 119
  echo "type BAYERN"
  mouse_click 164 209
  echo "expect Es gibt bereits eine Datei mit diesem Namen."
  mouse_click 200 189
  echo "$back_on_map"
  # A cancelled save changes nothing.
  mouse_menu map
  map_entry 15
  echo "$save_dialog"
  mouse_click 300 209
  echo "$back_on_map"
  mouse_menu map
  map_entry 10 # Karte zurücksetzen
  echo "$back_on_map"
  echo "screenshot reset.png"
  # Karte laden: bayern.kte, the first file of the list, chosen twice.
  mouse_menu map
  map_entry 17
  echo "expect Karte laden"
  echo "textdump selector.txt"
  mouse_click 170 189
  mouse_click 170 189
  echo "$back_on_map"
  echo "screenshot loaded.png"
  # Tourenplanung: a press sets the start, a left click fixes a segment, a right click
  # ends the measurement.
  mouse_menu places
  mouse_click 178 231
  echo "expect linke Taste drücken."
  echo "mouse 100 100 0"
  echo "mouse 100 100 1"
  echo "mouse 100 100 0"
  echo "expect  noch 44 Teilstrecken."
  echo "mouse 180 160 0"
  echo "mouse 180 160 1"
  echo "mouse 180 160 0"
  echo "expect  noch 43 Teilstrecken."
  echo "mouse 200 100 0"
  echo "textdump route.txt"
  echo "mouse 200 100 2"
  echo "mouse 200 100 0"
  echo "$back_on_map"
  echo "mouse 1 1 0"
  echo "screenshot measured.png"
  mouse_click 400 445
  echo "expect Haupt-Menü"
  mouse_click 110 342 # Ende
} > files.vs
run_script files.vs
expect_status 0 "the map files by mouse"

[ "$(stat -c %s BAYERN.KTE)" = 128 ] || fail "BAYERN.KTE is not one 128-byte record"
[ -f BAYERN.PCX ] || fail "no BAYERN.PCX"
ls | grep -qi '^a' && fail "the refused name A*B wrote a file"
[ "$(bytes_at C1.PDT 40 10)" = "BAYERN.KTE" ] || fail "BAYERN is not the standard map"
# The zoomed window: west and east of BAYERN.KTE lie inside the home window, 5.7-15.5.
python3 - <<'PY' || fail "BAYERN.KTE does not hold the zoomed window"
import struct
w, n, e, s = struct.unpack("<4f", open("BAYERN.KTE", "rb").read(16))
assert 5.7 < w < e < 15.5 and 47.0 < s < n < 55.3, (w, n, e, s)
PY
cmp -s saved.png reset.png && fail "Karte zurücksetzen left the saved map"
cmp -s saved.png loaded.png || fail "Karte laden does not show the screen as it was saved"
has selector.txt "bayern.kte"
has route.txt " noch 43 Teilstrecken."
cmp -s loaded.png measured.png || fail "the route left marks on the map"

# The next start loads the standard map BAYERN.
printf 'expect in der Gegend sind auch:\nscreenshot start.png\n' > start.vs
run_script start.vs
expect_status 3 "the next start"
for c in 7 8 9; do
  [ "$(colour_count start.png $c 2 16 357 477)" = "$(colour_count saved.png $c 2 16 357 477)" ] ||
    fail "the map at the next start differs from BAYERN in colour $c"
done
echo "ok"
