#!/bin/bash
# The keys table of the user's guide (README.md, "Keys"), one row a claim: each claim is
# a script from the map screen whose expect lines hold only when the claim does, run on a
# fresh copy of the bundled data. Rows the other script tests drive in full ("Karte
# zoomen", "Tourenplanung", "Orte eingeben", the dBASE field choice) are not repeated.
. "$(dirname "$0")/lib.sh"
enter_run_copy

start='expect in der Gegend sind auch:'
map=$start
main_menu='key Enter
expect Haupt-Menü'
search="$main_menu
key Enter
expect Ort aussuchen
key Enter
expect Ort suchen und anzeigen"
chooser="$main_menu
key Enter
expect Ort aussuchen
key Down
key Enter
expect Zeige"
map_menu="$main_menu
key Tab
key Enter
expect Karte neu zeichnen"
save_as="$map_menu
key Tab 6
key Enter
expect (ohne Erweiterung)"
load="$map_menu
key Tab 7
key Enter
expect Karte laden"
munich="$search
type 80331
key Enter
expect zeigen
key Esc
key Esc
$map"
screen_unchanged='python3 - <<PY
import sys
sys.exit(open("before.png", "rb").read() != open("after.png", "rb").read()
         or open("before.png", "rb").read() == open("during.png", "rb").read())
PY'

# claim WHAT [CHECK]: the script on standard input shows WHAT; CHECK (a shell command)
# must hold after it.
rows=0
claim() {
  rows=$((rows + 1))
  { echo "$start"; cat; } > "claim$rows.vs"
  rm -f C1.PDT
  run_script "claim$rows.vs"
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] ||
    fail "claim \"$1\": vemo-script exited $status: $(head -c 1500 "$last_err")"
  if [ $# -gt 1 ]; then eval "$2" || fail "claim \"$1\" does not hold"; fi
}

claim "map screen: Enter opens the main menu" <<EOF2
$main_menu
EOF2
claim "map screen: Tab, Shift+Tab, ↑ ↓ move the focus" <<EOF2
key Tab 3
key Enter
expect Hilfe Haupt-Menü
key Esc
$map
key Shift+Tab
key Down
key Enter
expect Hilfe Haupt-Menü
key Esc
$map
key Tab
key Up
key Down
key Enter
expect Haupt-Menü
EOF2
# The mouse line after Space is read once the map screen has taken the Space, so the
# screenshot after it shows the arrow.
claim "map screen: Space points at the current place, any key removes it" "$screen_unchanged" <<EOF2
$munich
screenshot before.png
key Space
mouse 0 0 0
screenshot during.png
key a
$map
screenshot after.png
EOF2
claim "menus: ↑ ↓ move, Enter and Space choose, no Esc" <<EOF2
$main_menu
key Esc
key Down
key Up
key Down
key Space
expect Karte neu zeichnen
EOF2
claim "menus: Abbr goes back to the map" <<EOF2
$main_menu
key Shift+Tab
key Enter
$map
EOF2
claim "forms: ↑ ↓ move the focus like Tab; Enter presses the button with the focus" <<EOF2
$search
key Down 3
key Up
key Tab
key Enter
expect Esc=Ende
EOF2
claim "forms: Space presses a button" <<EOF2
$search
key Tab 2
key Space
$map
EOF2
claim "forms: Esc cancels \"Ort suchen\" and \"Statistik\"" <<EOF2
$search
key Esc
$map
$main_menu
key Tab 2
key Enter
expect Statistik
key Tab 2
key Enter
expect Welche Gruppe
key Esc
$map
EOF2
claim "forms: Esc closes a message" <<EOF2
$save_as
type A*B
key Enter
expect Fehler im NAMEN der Datei !
key Esc
expect (ohne Erweiterung)
EOF2
claim "input fields: letters, ← → Home End, Backspace, Delete, Insert" <<EOF2
$search
type x0331y
key End
key Left
key Delete
key Backspace
type 1
key Home
key Insert
type 8
key Enter
expect 80331
expect München
EOF2
claim "input fields: Ctrl+V, Shift+Insert paste, Ctrl+C copies" <<EOF2
clipboard 80
$search
key Ctrl+V
clipboard 331
key Shift+Insert
key Ctrl+C
expect-clipboard 80331
key Enter
expect München
EOF2
claim "number fields: ← → ↑ ↓, Home End" <<EOF2
$chooser
key End
key Home
key Right 24
key Up
key Down
key Up
key Left
key Right
key Tab
key Enter
expect Zaberfeld  Zachenberg
EOF2
claim "lists: ↑ ↓ ← →, PgUp PgDn, Home End move in the list" <<EOF2
$chooser
key Tab 2
key End
key Home
key PgDn
key PgUp
key PgDn
key Up
key Right 4
key Left
key Tab
key Enter
expect zeigen
expect Aasbüttel
EOF2
claim "lists: the wheel moves the list" <<EOF2
$chooser
mouse 120 118
wheel -2
expect Achern
EOF2
claim "file selector: Alt+D the file list, Enter there puts the file into the name field, a second Enter opens it" <<EOF2
$load
key Alt+D
key Enter
expect Dateiname: standard.kte
key Enter
$map
EOF2
claim "file selector: Alt+N to the name field, Enter shows the files a pattern matches" <<EOF2
$load
key Alt+D
key Alt+N
key Backspace 5
type *.PCX
key Enter
expect Dateiname: *.PCX
expect standard.pcx
EOF2
claim "found place: any key back to the search" <<EOF2
$search
type 01067
key Enter
expect zeigen
key x
expect Ort suchen und anzeigen
EOF2
scrolled='cmp -s help_top.txt help_again.txt && cmp -s help_down.txt help_wheel.txt &&
  ! cmp -s help_top.txt help_down.txt'
claim "help: ↑ ↓ and the wheel scroll, Esc closes" "$scrolled" <<EOF2
$main_menu
key Enter
expect Ort aussuchen
key Tab 4
key Enter
expect Esc=Ende
textdump help_top.txt
key Down
textdump help_down.txt
key Up
textdump help_again.txt
wheel -1
textdump help_wheel.txt
key Esc
$map
EOF2
claim "help: Enter and a click close the help" <<EOF2
$main_menu
key Tab 3
key Enter
expect Esc=Ende
key Enter
$map
key Enter
expect Haupt-Menü
key Tab 3
key Enter
expect Esc=Ende
click 20 20
$map
EOF2
claim "map screen help: Esc, Enter and a click beside it close it" <<EOF2
key F1
expect Hilfe Haupt-Menü
key Esc
$map
key F1
expect Hilfe Haupt-Menü
key Enter
$map
key F1
expect Hilfe Haupt-Menü
mouse 20 20 0
click 20 20
$map
EOF2
claim "F1: the \"Hilfe\" button of the window in front" <<EOF2
$main_menu
key Enter
expect Ort aussuchen
key F1
expect Esc=Ende
key Esc
expect Ort aussuchen
EOF2
claim "map screen: Ctrl+C copies the current place" <<EOF2
$munich
key Ctrl+C
expect-clipboard 80331 München
EOF2
echo "ok: $rows claims"
