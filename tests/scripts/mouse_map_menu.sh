#!/bin/bash
# The map menu's drawing commands, the help entries, the information box and "Ende" by
# mouse alone on the bundled data: each layer appears in its colour, a dragged zoom and
# "Karte zurücksetzen" leave no outline, a zoom without a drag is refused with its
# message, every help entry shows its topic (the viewer closes by a click or a key), and
# "Ende" clicked in the main menu ends the run and writes the settings.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

# The map menu's entries: the picture at x 168, y 98 + 14 per row of the menu.
entry() { mouse_click 178 $((105 + 14 * $1)); }
back_on_map='expect 01561 Priestewitz'  # a neighbour of Dresden, hidden by every menu

{
  echo "$back_on_map"
  mouse_menu map
  entry 2 # Karte neu zeichnen
  echo "$back_on_map"
  echo "screenshot land.png"
  mouse_menu map
  entry 4 # Orte einzeichnen
  echo "expect Orte anzeigen"
  mouse_click 200 209 # its OK
  echo "$back_on_map"
  echo "screenshot places.png"
  mouse_menu map
  entry 6 # Flüsse
  echo "$back_on_map"
  echo "screenshot rivers.png"
  mouse_menu map
  entry 8 # Straßen
  echo "$back_on_map"
  echo "screenshot roads.png"
  # Karte zoomen: pressed at (150, 200), dragged right and released.
  mouse_menu map
  entry 12
  echo "expect Zoomen"
  echo "mouse 150 200 0"
  echo "mouse 150 200 1"
  echo "mouse 200 260 1"
  echo "mouse 250 240 1"
  echo "screenshot dragging.png"
  echo "mouse 250 240 0"
  echo "$back_on_map"
  echo "screenshot zoomed.png"
  # A press and release without moving: refused, the message box's OK clicked.
  mouse_menu map
  entry 12
  echo "expect Zoomen"
  echo "mouse 100 100 0"
  echo "click 100 100"
  echo "expect FEHLER:   Zoomfaktor zu gross"
  echo "textdump refused.txt"
  mouse_click 310 245
  echo "$back_on_map"
  echo "screenshot refused_done.png"
  mouse_menu map
  entry 10 # Karte zurücksetzen
  echo "$back_on_map"
  echo "screenshot reset.png"
  # The help entries; a click, Esc or Enter closes the viewer, and a sub-menu opens
  # again after it.
  mouse_click 400 445
  echo "expect Haupt-Menü"
  mouse_click 110 286
  echo "expect Esc=Ende"
  for ((i = 0; i < 12; i++)); do echo "key Down"; done
  echo "textdump help_main.txt"
  echo "key Esc"
  echo "$back_on_map"
  mouse_menu map
  mouse_click 408 328
  echo "expect Esc=Ende"
  echo "textdump help_map.txt"
  mouse_click 300 300 # a click closes the viewer
  echo "expect Karte neu zeichnen"
  echo "textdump map_again.txt"
  mouse_click 410 390 # cancel
  echo "$back_on_map"
  mouse_menu places
  mouse_click 384 202
  echo "expect Esc=Ende"
  echo "textdump help_places.txt"
  echo "key Enter"
  echo "expect Ort aussuchen"
  mouse_click 386 265
  echo "$back_on_map"
  mouse_menu file
  mouse_click 384 300
  echo "expect Esc=Ende"
  echo "textdump help_file.txt"
  echo "key Esc"
  echo "expect DBF-Datei anzeigen"
  mouse_click 386 349
  echo "$back_on_map"
  # The help page of the map screen's help button, left by its OK.
  mouse_click 592 440
  echo "expect Hilfe Haupt-Menü"
  echo "textdump help_page.txt"
  mouse_click 276 377
  echo "$back_on_map"
  echo "textdump help_page_done.txt"
  # The information box, left by its OK; then "Ende".
  mouse_click 400 445
  echo "expect Haupt-Menü"
  mouse_click 288 342
  echo "expect Vemo V 3.00 Info"
  mouse_click 316 307
  echo "$back_on_map"
  echo "textdump info_done.txt"
  mouse_click 400 445
  echo "expect Haupt-Menü"
  mouse_click 110 342
} > menu.vs
run_script menu.vs
expect_status 0 "the map menu by mouse"
[ -f C1.PDT ] || fail "\"Ende\" by mouse wrote no settings file"

map() { colour_count "$1" "$2" 2 16 357 477; }
# Place discs (6), rivers (1), motorways (12) and borders (8) on the map of each step.
[ "$(map land.png 6)" -eq 0 ] || fail "Karte neu zeichnen left place discs on the map"
[ "$(map land.png 8)" -gt 1000 ] || fail "Karte neu zeichnen drew no borders"
[ "$(map land.png 9)" -gt 10000 ] || fail "Karte neu zeichnen filled no sea"
[ "$(map places.png 6)" -gt 5000 ] || fail "Orte einzeichnen drew no place discs"
[ "$(map land.png 1)" -eq 0 ] || fail "rivers before Flüsse"
[ "$(map rivers.png 1)" -gt 500 ] || fail "Flüsse drew no rivers"
[ "$(map rivers.png 12)" -eq 0 ] || fail "motorways before Straßen"
[ "$(map roads.png 12)" -gt 500 ] || fail "Straßen drew no motorways"

# The drag shows the white XOR outline; the zoomed map is the land layer without it.
[ "$(map dragging.png 8)" -gt "$(map roads.png 8)" ] || fail "no outline while dragging"
cmp -s land.png zoomed.png && fail "the zoom did not change the map"
[ "$(map zoomed.png 6)" -eq 0 ] || fail "the zoomed map still shows the old places"
[ "$(map zoomed.png 15)" -eq 0 ] || fail "white pixels (an outline) on the zoomed map"
has refused.txt "FEHLER:   Zoomfaktor zu gross"
[ "$(map refused_done.png 15)" -eq 0 ] || fail "white pixels (an outline) after the refused zoom"
# The refused zoom redraws the zoomed window; the reset gives the first redraw again.
[ "$(pixels refused_done.png 100 100)" = "$(pixels zoomed.png 100 100)" ] ||
  fail "the refused zoom changed the map window"
cmp -s land.png reset.png || fail "Karte zurücksetzen does not show the map of Karte neu zeichnen"

has help_main.txt "Programm. Abbr schließt das Menü."
has help_map.txt "Karte neu zeichnen"
has help_map.txt "Dieses Menü gestaltet die Karte links im Bild."
lacks map_again.txt "Esc=Ende"
has map_again.txt "Karte zurücksetzen"
has help_places.txt "Das Orte-Menü arbeitet mit den Orten der Tabelle."
has help_file.txt "Das Datei-Menü zeigt Orte aus Listen-Dateien."
has help_page.txt "zeigt den Ort mit der nächst kleineren PLZ"
has help_page.txt "läßt einen Pfeil auf den Ort deuten."
for f in help_page_done.txt info_done.txt; do
  lacks $f "Hilfe Haupt-Menü"
  lacks $f "Vemo V 3.00 Info"
  lacks $f "Haupt-Menü"
done
echo "ok"
