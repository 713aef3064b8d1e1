#!/bin/bash
# "Parameter" and "Farben" on the bundled data with the keyboard alone: OK in the settings
# dialog untouched keeps the marker divisor 36, a changed "Meer" stores the new sea colour,
# and both are in "C1.PDT" after "Ende".
. "$(dirname "$0")/lib.sh"
enter_run_copy

# A first run that ends at once writes the settings file; then the divisor is made 36.
printf 'key Enter\nexpect Handbuch (Hilfe)\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n' > end.vs
run_script end.vs
expect_status 0 "first run"
settings() { python3 -c "import struct, sys; d = open('C1.PDT', 'rb').read(); print(struct.unpack_from('<h', d, int(sys.argv[1]))[0])" "$1"; }
python3 -c "
import struct
d = bytearray(open('C1.PDT', 'rb').read())
struct.pack_into('<h', d, 89, 36)
struct.pack_into('<h', d, 18, 9)
open('C1.PDT', 'wb').write(d)"
[ "$(settings 89)" = 36 ] || fail "divisor not set up"

{
  cat <<'EOF2'
key Enter
expect Handbuch (Hilfe)
key Tab 2
key Enter
expect DBF-Datei anzeigen
key Tab 3
key Enter
expect Einstellungen
textdump settings.txt
key Tab 5
key Enter
expect in der Gegend sind auch:
key Enter
expect Handbuch (Hilfe)
key Tab 2
key Enter
expect DBF-Datei anzeigen
key Tab 4
key Enter
expect Orte auf der karte hervorgehoben
textdump colours.txt
key Tab 6
key Right
key Tab 4
key Enter
EOF2
  end_from_map_screen
} > options.vs
run_script options.vs
expect_status 0 "options run"
for text in "Programm:" "Groesse der Orte:" "Orte aus der Gegend anzeigen" "Datei:" "Begrenzer:" \
  "runden" "Statistik"; do
  has settings.txt "$text"
done
for text in "Orte auf der karte              " "Orte aus datei     hervorgehoben" "Grenzen    " \
  "Meer       " "Fluesse    " "Autobahnen " "Text       "; do
  has colours.txt "$text"
done
[ "$(settings 89)" = 36 ] || fail "markerScale after Ende: $(settings 89)"
[ "$(settings 18)" = 10 ] || fail "sea colour after Ende: $(settings 18)"
echo "ok"
