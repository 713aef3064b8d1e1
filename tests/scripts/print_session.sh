#!/bin/bash
# Printing end to end, by keyboard alone, in a working directory without LPT1 devices:
# "Drucker" with HP Laser Jet, 150 DPI, LPT 1 and OK, then "Karte drucken" with OK writes
# LPT1.PRN as a landscape laser print; vemo-prnview shows the screen turned as printed,
# the land colour and colour 0 exchanged;
# "Ende" stores the choice in C1.PDT.
. "$(dirname "$0")/lib.sh"

enter_print_copy

# "Drucker" with HP Laser Jet, 150 DPI, LPT 1; then "Orte einzeichnen" (the places in
# black), "Karte drucken" and its "ok" (field 5); then "Ende".
{
  laser_print_session
  printf '%s\n' "expect in der Gegend sind auch:" "screenshot screen.png"
  end_from_map_screen
} > print.vs
run_script --no-mouse print.vs
expect_status 0 "print session"
[ -f LPT1.PRN ] || fail "no LPT1.PRN"
ls -a | grep -q '^\.LPT' && fail "a temporary print file was left"

"$prnview" LPT1.PRN preview.png > view.txt 2>&1 || fail "vemo-prnview refused LPT1.PRN: $(cat view.txt)"
printf 'not a print' > text.prn
"$prnview" text.prn bad.png 2> refused.txt && fail "vemo-prnview accepted a text file"
grep -q "is not a printer stream" refused.txt || fail "no clear refusal: $(cat refused.txt)"
[ ! -e bad.png ] || fail "a refused stream still gave a picture"
# A picture that cannot be written is an error, also one small enough to be held back
# until the file is closed.
printf '\033*t 75R\033*r1A\033*b2W\377\000\033*rB' > small.prn
"$prnview" small.prn small.png > /dev/null || fail "vemo-prnview refused a small PCL stream"
"$prnview" small.prn /dev/full 2> full.txt && fail "vemo-prnview reported a picture written to a full disk"
grep -q "cannot write /dev/full" full.txt || fail "no message for the unwritten picture: $(cat full.txt)"
# A stream that cannot be read (here a directory) is refused with exit status 1 and a
# message, not by the program aborting.
mkdir -p adir.prn
"$prnview" adir.prn adir.png 2> dir.txt
[ $? -eq 1 ] || fail "vemo-prnview did not refuse a directory with status 1: $(cat dir.txt)"
grep -q "cannot read adir.prn" dir.txt || fail "no message for the unreadable stream: $(cat dir.txt)"

[ "$(bytes_at LPT1.PRN 0 12 | od -An -tx1 | tr -d ' \n')" = "1b2a74313530521b2a723141" ] ||
  fail "LPT1.PRN does not start with ESC *t150R ESC *r1A"
[ "$(tail -c 4 LPT1.PRN | od -An -tx1 | tr -d ' \n')" = "1b2a7242" ] || fail "LPT1.PRN does not end with ESC *rB"
[ "$(bytes_at C1.PDT 80 3)" = "150" ] || fail "printResolution is not 150"
[ "$(bytes_at C1.PDT 83 2 | od -An -tx1 | tr -d ' \n')" = "0100" ] || fail "printerPort is not 1"

python3 - <<'PY' || fail "the print does not match the screen"
import struct, zlib

def png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR": header = struct.unpack(">IIBB", body[:10])
        if kind == b"IDAT": idat += body
        pos += 12 + length
    width, height, depth, colour = header
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8 + 1
    rows = [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]
    assert all(raw[y * stride] == 0 for y in range(height))  # no filters
    return width, height, depth, rows

sw, sh, _, screen = png("screen.png")
pw, ph, depth, preview = png("preview.png")
assert (sw, sh) == (640, 480)
assert (pw, ph, depth) == (720, 640, 1), (pw, ph, depth)
# What was printed: the screen with the side windows (text columns 46-80, rows 2-34)
# covered in the land colour, 7 by default, then the land colour and colour 0 exchanged;
# "Farben schwarz" makes every colour but 0 a dot. So the land and the cover are paper.
LAND = 7
def printed(x, y):
    colour = LAND if x >= 360 and 14 <= y < 476 else screen[y][x]
    return {LAND: 0, 0: LAND}.get(colour, colour) != 0
# "quer": turned clockwise, the left screen edge at the top, the bottom row on the left.
wrong = 0
for py in range(ph):
    for px in range(pw):
        dot = not (preview[py][px // 8] >> (7 - px % 8)) & 1  # black = 0 bits
        expected = px < 480 and printed(py, 479 - px)
        wrong += dot != expected
assert wrong == 0, f"{wrong} dots differ"
blank = sum(1 for y in range(480) for x in range(640) if not printed(x, y))
ink = 640 * 480 - blank
assert blank > 1000 and ink > 1000, f"{blank} blank, {ink} printed: the comparison shows little"
PY
echo "ok"
