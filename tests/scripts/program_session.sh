#!/bin/bash
# One whole session through vemo-script, keyboard only: start, browse with wrap-around,
# draw land, rivers, roads and places, zoom, reset and end with "Ende"; then the
# settings file holds the current postal code.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT "$work"/*.png "$work"/*.txt
cd "$work"

# The main menu: Enter on the menu button. The map menu: its second entry.
map_menu='key Enter
key Tab
key Enter'

cat > session.vs <<EOF2
textdump start.txt
# previous on the lowest postal code wraps to the highest, next wraps back
key Tab
key Enter
textdump previous.txt
key Tab
key Enter
textdump next.txt
key Shift+Tab
key Shift+Tab
$map_menu
key Enter
screenshot land.png
$map_menu
key Tab
key Tab
key Enter
$map_menu
key Tab
key Tab
key Tab
key Enter
screenshot layers.png
$map_menu
key Tab
key Enter
key Tab
key Tab
key Tab
key Tab
key Enter
screenshot places.png
$map_menu
key Tab
key Tab
key Tab
key Tab
key Tab
key Enter
mouse 60 40 0
mouse 60 40 1
mouse 120 40 1
mouse 160 40 1
mouse 160 40 0
screenshot zoom.png
$map_menu
key Tab
key Tab
key Tab
key Tab
key Enter
screenshot reset.png
textdump end.txt
key Enter
key Tab
key Tab
key Tab
key Tab
key Enter
EOF2

"$VEMO_SCRIPT" session.vs 2> err.txt
status=$?
[ $status -eq 0 ] || fail "session exited $status: $(cat err.txt)"

grep -q "01067" start.txt || fail "the first place is not the lowest postal code"
grep -q "99998" previous.txt || fail "previous on the lowest code did not wrap to the highest"
grep -q "01067" next.txt || fail "next on the highest code did not wrap to the lowest"

python3 - <<'PY' || fail "pictures of the session are wrong"
import struct, zlib

def load(name):
    data = open(name, "rb").read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            chunks["plte"] = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    assert (w, h) == (640, 480)
    if ctype == 3 and depth == 8:
        pal = chunks["plte"]
        rows = [raw[y * 641 + 1:(y + 1) * 641] for y in range(h)]
        return lambda x, y: pal[rows[y][x]]
    assert ctype == 2 and depth == 8
    rows = [raw[y * 1921 + 1:(y + 1) * 1921] for y in range(h)]
    return lambda x, y: tuple(rows[y][3 * x:3 * x + 3])

def px(lon, lat):
    x = 2 + (lon - 5.7) * 356 / 9.8
    y = 16 + (55.3 - lat) * 462 / 8.3
    return round(x), round(y)

land = load("land.png")
sea, grey = (0x00, 0x00, 0xFF), (0xAA, 0xAA, 0xAA)
assert land(*px(7.0, 54.6)) == sea, "North Sea not filled"
assert land(*px(13.0, 54.85)) == sea, "Baltic not filled"
for lon, lat in [(13.4, 52.52), (9.5, 51.3), (11.6, 48.1), (8.7, 50.1)]:
    assert land(*px(lon, lat)) == grey, ("land filled at", lon, lat)
assert land(1, 100) != grey  # outside the viewport untouched by the land colour
reset = load("reset.png")
assert reset(*px(7.0, 54.6)) == sea, "reset did not draw the home window"
zoom = load("zoom.png")
grid = [(x, y) for x in range(4, 358, 8) for y in range(18, 478, 8)]
assert sum(zoom(x, y) == sea for x, y in grid) > 100, "no sea in the zoomed coast window"
assert sum(zoom(x, y) != land(x, y) for x, y in grid) > 500, "zoom did not change the map"
PY

python3 - <<'PY' || fail "C1.PDT does not hold the current postal code"
data = open("C1.PDT", "rb").read()
assert len(data) == 128, len(data)
assert data[91 + 19:91 + 25] == b"01067 ", data[91:121]
assert data[91:92] == b";"
PY
echo "ok"
