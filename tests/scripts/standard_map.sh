#!/bin/bash
# The shipped standard map and the map files end to end: the run directory holds
# STANDARD.KTE and STANDARD.PCX, a first start (no C1.PDT) shows the whole map with its
# seas before any key and writes a C1.PDT naming the standard map; "Karte speichern" as
# BAYERN writes a 128-byte record and a picture other programs read as the screen showed
# it; "Karte laden" of BAYERN in the next run puts that picture back.
. "$(dirname "$0")/lib.sh" || exit 1
command -v pcxtoppm > /dev/null || fail "pcxtoppm (netpbm) is missing"

[ -f "$VEMO_RUN_DIR/STANDARD.KTE" ] || fail "no STANDARD.KTE in the run directory"
[ -f "$VEMO_RUN_DIR/STANDARD.PCX" ] || fail "no STANDARD.PCX in the run directory"
[ "$(stat -c %s "$VEMO_RUN_DIR/STANDARD.KTE")" -eq 128 ] || fail "STANDARD.KTE is not 128 bytes"

enter_run_copy

python3 - <<'PY' || fail "STANDARD.KTE does not hold the home window"
import struct
data = open("STANDARD.KTE", "rb").read()
assert struct.unpack("<4f", data[:16]) == struct.unpack("<4f", struct.pack("<4f", 5.7, 55.3, 15.5, 47.0))
assert data[16:] == bytes(112)
PY

# The map menu: Enter on the menu button, its second entry.
cat > save.vs <<'EOF2'
screenshot start.png
key Enter
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
key Tab 6
key Enter
expect (ohne Erweiterung)
type BAYERN
key Tab 2
key Enter
screenshot saved.png
key Enter
expect Haupt-Menü
key Tab 4
key Enter
EOF2
"$VEMO_SCRIPT" save.vs > out.txt 2>&1
status=$?
[ $status -eq 0 ] || fail "save session exited $status: $(cat out.txt)"

pngtopnm start.png > start.ppm 2> /dev/null || fail "cannot read the start picture"
python3 - <<'PY' || fail "the first start does not show the seas of the standard map"
data = open("start.ppm", "rb").read()
head = b"P6\n640 480\n255\n"
assert data.startswith(head)
px = lambda x, y: tuple(data[len(head) + 3 * (y * 640 + x):len(head) + 3 * (y * 640 + x) + 3])
sea = (0x00, 0x00, 0xFF)
assert px(67, 61) == sea, ("North Sea", px(67, 61))
assert px(249, 49) == sea, ("Baltic", px(249, 49))
PY

python3 - <<'PY' || fail "C1.PDT does not name the standard map"
data = open("C1.PDT", "rb").read()
assert data[40:70] == b"STANDARD.KTE".ljust(30), data[40:70]
PY

[ "$(stat -c %s BAYERN.KTE)" -eq 128 ] || fail "BAYERN.KTE is not 128 bytes"
pcxtoppm BAYERN.PCX > bayern.ppm 2> /dev/null || fail "pcxtoppm cannot read BAYERN.PCX"
head -c 15 bayern.ppm | cmp -s - <(printf 'P6\n640 480\n255\n') || fail "BAYERN.PCX is not 640 x 480"
pngtopnm saved.png > saved.ppm 2> /dev/null
cmp -s bayern.ppm saved.ppm || fail "BAYERN.PCX differs from the screen"

# The next run: the standard map again, then BAYERN loaded over it.
{
  printf 'key Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\nexpect Orte-Menü\n'
  for i in $(seq 7); do echo "key Tab"; done
  printf 'key Enter\nexpect Karte laden\nkey Home\n'
  for i in $(seq 32); do echo "key Delete"; done
  printf 'type BAYERN.KTE\nkey Enter\nscreenshot loaded.png\n'
} > load.vs
"$VEMO_SCRIPT" load.vs > out.txt 2>&1
status=$?
[ $status -eq 3 ] || fail "load session exited $status: $(cat out.txt)"
pngtopnm loaded.png > loaded.ppm 2> /dev/null
cmp -s bayern.ppm loaded.ppm || fail "the loaded map differs from BAYERN.PCX"

# A map of the user's own saved with "als standard speichern" (a zoomed window) is the
# one the next start shows.
{
  printf 'key Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\nexpect Orte-Menü\n'
  for i in $(seq 5); do echo "key Tab"; done
  printf 'key Enter\nexpect Zoomen\nkey Enter\n'
  for i in $(seq 40); do echo "key Right"; done
  printf 'key Enter\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\nexpect Orte-Menü\n'
  for i in $(seq 6); do echo "key Tab"; done
  printf 'key Enter\nexpect (ohne Erweiterung)\ntype EIGENE\nkey Tab\nkey Space\nkey Tab\nkey Enter\n'
  printf 'key Enter\nexpect Haupt-Menü\n'
  for i in $(seq 4); do echo "key Tab"; done
  printf 'key Enter\n'
} > own.vs
"$VEMO_SCRIPT" --no-mouse own.vs > out.txt 2>&1
status=$?
[ $status -eq 0 ] || fail "own standard map session exited $status: $(cat out.txt)"
printf 'screenshot own.png\n' > own_start.vs
"$VEMO_SCRIPT" own_start.vs > out.txt 2>&1
pcxtoppm EIGENE.PCX > own.ppm 2> /dev/null || fail "no picture of the own standard map"
pngtopnm own.png > own_start.ppm 2> /dev/null
# The map beside the place panels, which the start fills in.
python3 - <<'PY' || fail "the next start does not show the own standard map"
def map_area(name):
    data = open(name, "rb").read()[len(b"P6\n640 480\n255\n"):]
    return [data[3 * 640 * y:3 * (640 * y + 360)] for y in range(480)]
own = map_area("own.ppm")
assert map_area("own_start.ppm") == own
assert map_area("start.ppm") != own, "the own standard map is the shipped one"
PY

# A standard map whose picture is cut short: the start says so, draws the land in the
# home window instead and goes on to the map screen.
head -c 20000 "$VEMO_RUN_DIR/STANDARD.PCX" > STANDARD.PCX
rm -f C1.PDT
printf 'expect Fehler: STANDARD.PCX\nkey Enter\nexpect in der Gegend sind auch:\nscreenshot cut.png\n' > cut.vs
"$VEMO_SCRIPT" cut.vs > out.txt 2>&1
status=$?
[ $status -eq 3 ] || fail "start with a cut picture exited $status: $(cat out.txt)"
pngtopnm cut.png > cut.ppm 2> /dev/null
python3 - <<'PY' || fail "the land is not drawn after the refused picture"
data = open("cut.ppm", "rb").read()
head = b"P6\n640 480\n255\n"
px = lambda x, y: tuple(data[len(head) + 3 * (y * 640 + x):len(head) + 3 * (y * 640 + x) + 3])
assert px(67, 61) == (0x00, 0x00, 0xFF), px(67, 61)
assert px(180, 247) == (0xAA, 0xAA, 0xAA), px(180, 247)
PY
echo "ok"
