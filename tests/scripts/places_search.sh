#!/bin/bash
# "Ort suchen" on the bundled data with the keyboard alone: 01067 shows Dresden under the
# "zeigen" frame, münchen a place whose name begins with München, and after Esc the map
# screen is back.
. "$(dirname "$0")/lib.sh"
enter_run_copy

cat > search.vs <<'EOF2'
expect in der Gegend sind auch:
screenshot before.png
key Enter
expect Orte suchen und anzeigen, Tourenplanung
key Enter
expect Ort aussuchen
key Enter
expect Ort suchen und anzeigen
textdump dialog.txt
type 01067
key Enter
expect zeigen
textdump dresden.txt
screenshot during.png
key a
expect Ort suchen und anzeigen
type münchen
key Enter
expect zeigen
textdump muenchen.txt
key a
expect Ort suchen und anzeigen
key Esc
expect in der Gegend sind auch:
textdump after.txt
screenshot after.png
EOF2
run_script search.vs
expect_status 3 "search session"

has dialog.txt "Ort suchen und anzeigen"
has dialog.txt "Ort / PLZ :"
# "zeigen" in the frame over the place panel (columns 46-80, rows 2-6), the place in it
expect_cell dresden.txt 60 2 "zeigen"
expect_cell dresden.txt 49 3 "01067 "
expect_cell dresden.txt 49 4 "Dresden             "
expect_cell muenchen.txt 60 2 "zeigen"
expect_cell muenchen.txt 49 4 "München"
lacks after.txt "zeigen"
lacks after.txt "Ort suchen und anzeigen"
has after.txt "in der Gegend sind auch:"
expect_cell after.txt 49 4 "München"
# The leader line: drawn in XOR colour 12 from Dresden to the panel while it is shown,
# and after the search every pixel of the map is as it was before.
python3 - <<'PY' || fail "leader line"
import struct, zlib
def pixels(name):
    data = open(name, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    return [raw[y * 641 + 1:(y + 1) * 641] for y in range(480)]
before, during, after = pixels("before.png"), pixels("during.png"), pixels("after.png")
for y in range(16, 479):
    assert before[y][2:359] == after[y][2:359], "map row %d changed" % y
assert during[35][350] == before[35][350] ^ 12, "no leader line at (350, 35)"
changed = sum(1 for y in range(16, 479) for x in range(2, 359) if during[y][x] != before[y][x])
assert changed > 100, "leader line too short: %d pixels" % changed
PY
echo "ok"
