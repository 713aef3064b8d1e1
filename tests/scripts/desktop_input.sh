#!/bin/bash
# The desktop's habits in Vemo's own screens, with the script runner's own clipboard:
# Ctrl+V pastes a postal code into "Ort suchen" and finds it; a paste longer than the
# field stops at its last cell (Shift+Insert), "Gruppe:" of "Statistik" drops the letters
# of a paste; Ctrl+C copies an input field and, on the map screen, the current place as
# "PLZ Name"; the wheel over the chooser's list moves it three lines a notch; F1 opens the
# help of the window in front, on the map screen the very window of its "Hilfe" button;
# and Enter in the name field of "Karte speichern" saves the map under the typed name.
. "$(dirname "$0")/lib.sh"
enter_run_copy

search='key Enter
expect Orte suchen und anzeigen, Tourenplanung
key Enter
expect Ort aussuchen
key Enter
expect Ort suchen und anzeigen'
cat > paste.vs <<EOF2
expect in der Gegend sind auch:
clipboard 80331
$search
key Ctrl+V
key Enter
expect zeigen
textdump found.txt
key Esc
expect Ort suchen und anzeigen
clipboard 1234567890abcdefghijKLMNOP
key Shift+Insert
expect 1234567890abcdefghij
textdump long.txt
key Home
key Delete 10
key Ctrl+C
expect-clipboard abcdefghij
key Esc
expect in der Gegend sind auch:
key Ctrl+C
expect-clipboard 80331 München
clipboard 8x1y
key Enter
expect Haupt-Menü
key Tab 2
key Enter
expect Statistik
key Tab 2
key Enter
expect Welche Gruppe von PLZ
key Ctrl+V
expect Gruppe: 81
textdump group.txt
key Esc
expect in der Gegend sind auch:
EOF2
run_script paste.vs
expect_status 3 "paste session"
expect_cell found.txt 49 3 "80331"
expect_cell found.txt 49 4 "München"
# "Ort / PLZ :" holds 20 characters: the paste ends after the j.
has long.txt "Ort / PLZ : 1234567890abcdefghij "
lacks long.txt "KLM"
has group.txt "Gruppe: 81   "

# The wheel: two notches down over the list show its lines from the 31st (six rows of
# five names), one up goes back three rows.
cat > wheel.vs <<'EOF2'
expect in der Gegend sind auch:
key Enter
expect Orte suchen und anzeigen, Tourenplanung
key Enter
expect Ort aussuchen
key Down
key Enter
expect Zeige
textdump top.txt
mouse 120 118
wheel -2
expect Achern
textdump down.txt
wheel 1
expect Abenberg
textdump up.txt
wheel 9
expect Aach
textdump back.txt
EOF2
run_script wheel.vs
expect_status 3 "wheel session"
# The first shown row is entry 30, then entry 15, then entry 0 again.
expect_cell down.txt 13 9 "Achern"
expect_cell up.txt 13 9 "Aalen"
cmp -s top.txt back.txt || fail "the wheel up does not bring back the first lines"
cmp -s top.txt down.txt && fail "the wheel down does not move the list"

# F1 on the map screen and a click on "Hilfe" open the same window; F1 in the chooser
# opens the chooser's help topic.
cat > help.vs <<'EOF2'
expect in der Gegend sind auch:
key F1
expect Hilfe Haupt-Menü
textdump f1.txt
screenshot f1.png
key Enter
expect in der Gegend sind auch:
mouse 590 440 0
click 590 440
expect Hilfe Haupt-Menü
textdump button.txt
screenshot button.png
key Esc
expect in der Gegend sind auch:
key Tab
key Enter
expect Orte suchen und anzeigen, Tourenplanung
key Enter
expect Ort aussuchen
key Down
key Enter
expect Zeige
key F1
expect Esc=Ende
textdump chooser_help.txt
key Esc
expect Zeige
key Esc
EOF2
run_script help.vs
expect_status 3 "help session"
cmp -s f1.txt button.txt || fail "F1 and the Hilfe button show different windows"
# The help window's pixels (columns 10-60, rows 7-28) are the same.
python3 - <<'PY' || fail "F1 and the Hilfe button draw different windows"
import struct, zlib
def rows(name):
    data, pos, idat = open(name, "rb").read(), 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    return [raw[y * 641 + 1 + 72:y * 641 + 1 + 480] for y in range(84, 392)]
assert rows("f1.png") == rows("button.png")
PY
has chooser_help.txt "Esc=Ende"

# Enter in the name field of "Karte speichern" saves the map as the name typed.
cat > save.vs <<'EOF2'
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab
key Enter
expect Karte neu zeichnen
key Tab 6
key Enter
expect (ohne Erweiterung)
type EIGEN
key Enter
expect in der Gegend sind auch:
EOF2
run_script save.vs
expect_status 3 "save session"
[ -s EIGEN.KTE ] && [ -s EIGEN.PCX ] || fail "Enter in the name field did not save EIGEN"
echo "ok"
