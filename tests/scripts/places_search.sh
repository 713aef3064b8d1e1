#!/bin/bash
# "Ort suchen" on the bundled data with the keyboard alone: 01067 shows Dresden under the
# "zeigen" frame, münchen a place whose name begins with München, and after Esc the map
# screen is back.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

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
"$VEMO_SCRIPT" search.vs 2> err.txt
status=$?
[ $status -eq 3 ] || fail "search session exited $status: $(cat err.txt)"

# Characters `length` of screen row `row` from column `column` (all from 1).
cells() { python3 -c "import sys; l = open(sys.argv[1], encoding='utf-8').read().split('\n'); r, c, n = map(int, sys.argv[2:]); print(l[r - 1][c - 1:c - 1 + n])" "$@"; }

grep -q "Ort suchen und anzeigen" dialog.txt || fail "no search dialog"
grep -q "Ort / PLZ :" dialog.txt || fail "no search field"
[ "$(cells dresden.txt 2 46 35 | grep -c zeigen)" = 1 ] || fail "no zeigen frame: $(cells dresden.txt 2 46 35)"
[ "$(cells dresden.txt 3 49 6)" = "01067 " ] || fail "code: $(cells dresden.txt 3 49 6)"
[ "$(cells dresden.txt 4 49 20)" = "Dresden             " ] || fail "name: $(cells dresden.txt 4 49 20)"
case "$(cells muenchen.txt 4 49 20)" in
  München*) ;;
  *) fail "münchen shows $(cells muenchen.txt 4 49 20)" ;;
esac
grep -q "zeigen" after.txt && fail "zeigen frame still shown"
grep -q "Ort suchen und anzeigen" after.txt && fail "dialog still shown"
grep -q "in der Gegend sind auch:" after.txt || fail "map screen not back"
[ "$(cells after.txt 4 49 7)" = "München" ] || fail "current place after the search: $(cells after.txt 4 49 20)"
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
