#!/bin/bash
# The places commands by mouse on the bundled data: "Ort suchen", "Ort aussuchen",
# "Orte eingeben", "Statistik", "Parameter" and "Farben", each reached through the menus
# and run with clicks on its fields and buttons. Only the search key is typed, and the
# display of a found place and the help viewer end on a key, as they do for every user.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

# The places and file menus' entries: the picture at x 168, y 140 + 14 per menu row.
entry() { mouse_click 178 $((147 + 14 * $1)); }
back_on_map='expect in der Gegend sind auch:'

{
  echo "expect 01561 Priestewitz"
  # Ort suchen: the key typed into the clicked field, OK clicked; the help button.
  mouse_menu places
  entry 2
  echo "expect Ort suchen und anzeigen"
  mouse_click 200 210
  echo "type 01069"
  mouse_click 196 279 # OK
  echo "expect zeigen"
  echo "textdump found.txt"
  echo "click 100 100" # a mouse button does not end the display
  echo "mouse 100 101 0"
  echo "textdump still_shown.txt"
  echo "key a"
  echo "expect Ort suchen und anzeigen"
  mouse_click 376 272 # help
  echo "expect Esc=Ende"
  echo "textdump search_help.txt"
  echo "key Esc"
  echo "expect Ort suchen und anzeigen"
  mouse_click 276 279 # cancel
  echo "$back_on_map"
  echo "textdump searched.txt"
  # Ort aussuchen: M on the letter scale, the show button, the list scrolled by its
  # arrow, a name clicked and OK; the help button first.
  mouse_menu places
  entry 4
  echo "expect Aussuchen"
  mouse_click 424 230 # help
  echo "expect Esc=Ende"
  for ((i = 0; i < 5; i++)); do echo "key Down"; done
  echo "textdump chooser_help.txt"
  echo "key Esc"
  echo "expect Aussuchen"
  mouse_click 250 91
  mouse_click 428 97
  echo "expect Maasbüll"
  mouse_click 532 161 # the down arrow
  echo "expect Mahlberg"
  mouse_click 190 133
  mouse_click 172 237 # OK
  echo "expect zeigen"
  echo "textdump chosen.txt"
  echo "key a"
  echo "$back_on_map"
  echo "textdump after_chooser.txt"
  # Orte eingeben: 01067 looked up, highlighted, Durchmesser 5, "fixieren" at a clicked
  # map pixel, saved; then "   abbruch  ".
  mouse_menu places
  entry 8
  echo "expect Orte-Datei bearbeiten"
  mouse_click 300 175
  echo "type 01067"
  mouse_click 180 217 # " bearbeiten "
  echo "expect Daten der Orte bearbeiten"
  mouse_click 444 203 # hervorheben
  mouse_click 532 217 # Durchmesser 5
  # fixieren, pressed and held as a hand does: the window stays for the next press.
  echo "mouse 490 259 0"
  echo "mouse 490 259 1"
  echo "expect fixieren"
  echo "mouse 300 200 1"
  echo "mouse 300 200 0"
  echo "mouse 200 200 0"
  echo "mouse 210 210 0"
  echo "mouse 210 210 1"
  echo "mouse 210 210 0"
  echo "expect Daten der Orte bearbeiten"
  echo "textdump fixed.txt"
  mouse_click 420 301 # " speichern "
  echo "expect Orte-Datei bearbeiten"
  mouse_click 420 217 # "   abbruch  "
  echo "$back_on_map"
  # Statistik for the group 0.
  mouse_menu file
  entry 6
  echo "expect Welche Gruppe von PLZ soll gezeigt werden:"
  mouse_click 250 259
  echo "type 0"
  mouse_click 204 307 # OK
  echo "expect Statistik"
  echo "textdump statistics.txt"
  mouse_click 236 321
  echo "$back_on_map"
  # Parameter: the help button, then the largest markers and no neighbour list.
  mouse_menu file
  entry 10
  echo "expect Einstellungen"
  mouse_click 464 244
  echo "expect Esc=Ende"
  echo "textdump settings_help.txt"
  echo "key Esc"
  echo "expect Einstellungen"
  mouse_click 468 77
  mouse_click 256 105
  mouse_click 164 251 # OK
  echo "$back_on_map"
  # Farben: "Meer" to position 5 (colour 4), the help button (which keeps it), OK.
  mouse_menu file
  entry 12
  echo "expect Farben"
  mouse_click 412 189
  mouse_click 152 244
  echo "expect Esc=Ende"
  echo "textdump colour_help.txt"
  echo "key Esc"
  echo "expect Farben"
  mouse_click 156 181 # OK
  echo "$back_on_map"
  # The sea in its new colour, then "Ende".
  mouse_menu map
  mouse_click 178 133
  echo "$back_on_map"
  echo "screenshot red_sea.png"
  mouse_click 400 445
  echo "expect Haupt-Menü"
  mouse_click 110 342
} > places.vs
run_script places.vs
expect_status 0 "the places commands by mouse"

expect_cell found.txt 60 2 "zeigen"
expect_cell found.txt 49 3 "01069 "
expect_cell still_shown.txt 60 2 "zeigen"
has search_help.txt "besteht sie nur aus Ziffern (z.B. 01067) oder"
expect_cell searched.txt 49 3 "01069 "
has chooser_help.txt "Grundbuchstaben: Ölsnitz unter O, Überlingen"
expect_cell chosen.txt 49 3 "39104 "
expect_cell chosen.txt 49 4 "Magdeburg"
expect_cell after_chooser.txt 49 3 "39104 "
has after_chooser.txt "39179 Barleben"
# The clicked pixel (210, 210) of the home map as the editor shows it.
has fixed.txt "Laenge : 11.42"
has fixed.txt "Breite : 51.81"
row=$(python3 -c "import sqlite3
print(sqlite3.connect('C1.MDB').execute(\"SELECT F3, F4, F5, F6 FROM DORTE WHERE F1 = CAST('01067 ' AS BLOB) ORDER BY rowid\").fetchone())")
[ "$row" = "(114200, 518100, 1, 5)" ] || fail "the row of 01067 after the editor: $row"
has statistics.txt "01001  Dresden"
has statistics.txt "09107  Chemnitz"
has settings_help.txt "Groesse der Orte:"
has colour_help.txt "Farben der Karte"
expect_pixel red_sea.png 20 30 4 "the sea after \"Farben\""
settings() { python3 -c "import struct, sys; d = open('C1.PDT', 'rb').read(); print(struct.unpack_from(sys.argv[2], d, int(sys.argv[1]))[0])" "$1" "$2"; }
[ "$(settings 89 '<h')" = 36 ] || fail "markerScale after Parameter: $(settings 89 '<h')"
[ "$(settings 74 '<i')" = 0 ] || fail "showNeighbours after Parameter: $(settings 74 '<i')"
[ "$(settings 18 '<h')" = 4 ] || fail "the sea colour after Farben: $(settings 18 '<h')"
echo "ok"
