# Helpers shared by the end-to-end scripts: source it first thing,
#   . "$(dirname "$0")/lib.sh"
# ctest sets VEMO_SCRIPT (the built vemo-script), VEMO_RUN_DIR (the shipped data files
# of the build), VEMO_SOURCE_DIR and VEMO_BUILD_DIR. Every helper that checks something ends the
# script with "FAIL: ..." and exit status 1 when the check does not hold.
#
#   enter_run_copy            a fresh copy of the shipped data (no C1.PDT) as working dir
#   enter_temp_dir            an empty temporary working directory
#   enter_print_copy          enter_run_copy without LPT1 and LPT1.PRN, $prnview the built
#                             vemo-prnview; skips the script where LPT 1 is a printer device
#   run_script [OPT...] FILE  vemo-script on FILE; exit status in $status, stderr in FILE.err
#                             (a sanitizer report there fails the script whatever the status)
#   expect_status N WHAT      the last run_script exited N
#   has FILE TEXT             FILE contains TEXT (a fixed string); lacks: it does not
#   has_line FILE LINE        FILE has a line that is exactly LINE
#   pixels PNG X Y [X Y...]   the colour numbers (0-15) of screenshot pixels, one a line
#   expect_pixel PNG X Y C WHAT
#   cell DUMP COLUMN ROW [N]  N characters (default 1) of a text dump from COLUMN, ROW
#   expect_cell DUMP COLUMN ROW TEXT
#   sql DB STATEMENTS         runs SQL on a database file (python3's sqlite3)
#   bytes_at FILE OFFSET N    N bytes of FILE from OFFSET (counting from 0)
#   colour_count PNG C X0 Y0 X1 Y1   how many pixels of the rectangle have colour C
#   start_print_service QUEUE...   a print service of the script's own (a private cupsd,
#                             tests/private_cupsd.sh), named in CUPS_SERVER, with raw queues
#                             that write each job into $cups_dir/out/QUEUE.prn; it ends
#                             with the script. No cupsd fails the script.
#   wait_for_print_jobs       until that service has no job left to print
#   list_over_codes SEED N LINE   every hit counter of C1.MDB's place table set to " 7",
#                             and liste.txt written: N lines LINE with CR LF, a Python
#                             format of {i} (the line number from 0), {street} (i % 90)
#                             and {plz} (a postal code of the table, drawn from SEED)
# Script lines, printed for a script file:
#   mouse_click X Y           the pointer moves to X, Y, then a left click there
#   mouse_menu places|map|file   the menu button of the map screen, then that sub-menu
#   end_from_map_screen       once the map screen is back, "Ende" from the main menu
#   search_01067_script       a whole session: 01067 sought and shown (textdump found.txt),
#                             then "Ende"
#   choose_laser_printer      from the map screen, "Drucker" with HP Laser Jet, 150 DPI,
#                             LPT 1 and OK
#   open_map_print            once the map screen is back, "Karte drucken" of the map menu
#   laser_print_session       from the map screen: the laser printer chosen, "Orte
#                             einzeichnen" (the places in black), "Karte drucken" with OK
set -u
export LC_ALL=C.UTF-8  # text dumps are UTF-8; ${#line} and ${line:i:n} count characters

fail() {
  echo "FAIL: $*"
  exit 1
}

enter_temp_dir() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" || fail "cannot enter $work"
  # A run that finds no C1.MDB here works in the data home: this one, never the user's.
  export XDG_DATA_HOME="$work/.data-home"
}

enter_print_copy() {
  if [ -e /dev/lp0 ] || [ -e /dev/usb/lp0 ]; then
    # LPT 1 is that device here: a print would go to a real printer.
    echo "skipped: this machine has a printer device for LPT 1"
    exit 0
  fi
  prnview="$(dirname "$VEMO_SCRIPT")/vemo-prnview"
  enter_run_copy
  rm -f LPT1 LPT1.PRN
}

enter_run_copy() {
  [ -f "$VEMO_RUN_DIR/C1.MDB" ] || fail "no data files in $VEMO_RUN_DIR"
  enter_temp_dir
  cp -r "$VEMO_RUN_DIR"/. "$work"/
  rm -f C1.PDT
}

run_script() {
  local file=${!#}
  "$VEMO_SCRIPT" "$@" 2> "$file.err"
  status=$?
  last_err="$file.err"
  # In the sanitizer build a report may come with any exit status the script expects.
  if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error: " "$file.err"; then
    fail "vemo-script $*: sanitizer report: $(head -c 4000 "$file.err")"
  fi
}

expect_status() {
  [ "$status" -eq "$1" ] ||
    fail "$2: vemo-script exited $status, not $1; it said: $(head -c 2000 "$last_err")"
}

has() {
  [ -f "$1" ] || fail "$1 was not written"
  grep -q -F -- "$2" "$1" || fail "$1 lacks \"$2\""
}
has_line() {
  [ -f "$1" ] || fail "$1 was not written"
  grep -q -x -F -- "$2" "$1" || fail "$1 lacks the line \"$2\"; it holds: $(head -c 2000 "$1")"
}
lacks() {
  [ -f "$1" ] || fail "$1 was not written"
  ! grep -q -F -- "$2" "$1" || fail "$1 still shows \"$2\""
}

# The screenshots are 8-bit palette PNGs whose palette index is the screen colour.
pixels() {
  python3 - "$@" <<'PY' || fail "cannot read the pixels of $1"
import struct, sys, zlib

name, coords = sys.argv[1], [int(v) for v in sys.argv[2:]]
data = open(name, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        assert (depth, ctype) == (8, 3), "not an 8-bit palette PNG"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
stride = width + 1
for x, y in zip(coords[0::2], coords[1::2]):
    assert 0 <= x < width and 0 <= y < height, ("outside the picture", x, y)
    assert raw[y * stride] == 0, "a filtered row"
    print(raw[y * stride + 1 + x])
PY
}

expect_pixel() {
  local got
  got=$(pixels "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$5: pixel $2,$3 of $1 has colour $got, not $4"
}

cell() {
  [ -f "$1" ] || fail "$1 was not written"
  local line
  line=$(sed -n "${3}p" "$1")
  printf '%s\n' "${line:$(($2 - 1)):${4:-1}}"
}

expect_cell() {
  local got
  got=$(cell "$1" "$2" "$3" "${#4}")
  [ "$got" = "$4" ] || fail "$1 at column $2, row $3 shows \"$got\", not \"$4\""
}

sql() {
  python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.executescript(sys.argv[2])
c.commit()' "$1" "$2" || fail "SQL on $1 failed: $2"
}

bytes_at() {
  tail -c +$(($2 + 1)) "$1" | head -c "$3"
}

colour_count() {
  python3 - "$@" <<'PY' || fail "cannot count the pixels of $1"
import struct, sys, zlib

name, colour, x0, y0, x1, y1 = sys.argv[1], *(int(v) for v in sys.argv[2:])
data = open(name, "rb").read()
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IHDR":
        width = struct.unpack(">I", data[pos + 8:pos + 12])[0]
    elif kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(idat)
stride = width + 1
print(sum(raw[y * stride + 1 + x] == colour for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)))
PY
}

# The pointer is moved onto a picture button before it is pressed, as a hand would: the
# move is taken by whatever read comes first after a command (the map screen reads the
# mouse once before it waits for the next event), the press by the event wait.
mouse_click() {
  printf 'mouse %s %s 0\nclick %s %s\n' "$1" "$2" "$1" "$2"
}

# The main menu from the menu button of the map screen (376-431, 434-459), then the
# picture of a sub-menu (48 x 40 each, at x 88, y 98 + 56 per entry).
mouse_menu() {
  mouse_click 400 445
  echo "expect Haupt-Menü"
  case $1 in
    places) mouse_click 110 118 && echo "expect Ort aussuchen" ;;
    map) mouse_click 110 174 && echo "expect Karte neu zeichnen" ;;
    file) mouse_click 110 230 && echo "expect DBF-Datei anzeigen" ;;
  esac
}

search_01067_script() {
  printf '%s\n' \
    "expect in der Gegend sind auch:" \
    "key Enter" \
    "expect Orte suchen und anzeigen, Tourenplanung" \
    "key Enter" \
    "expect Ort aussuchen" \
    "key Enter" \
    "expect Ort suchen und anzeigen" \
    "type 01067" \
    "key Enter" \
    "expect zeigen" \
    "textdump found.txt" \
    "key a" \
    "expect Ort suchen und anzeigen" \
    "key Esc" \
    "expect in der Gegend sind auch:" \
    "key Enter" \
    "expect Ende" \
    "key Tab 4" \
    "key Enter"
}

end_from_map_screen() {
  printf '%s\n' "expect in der Gegend sind auch:" "key Enter" "expect Handbuch (Hilfe)" "key Tab 4" \
    "key Enter"
}

# "Drucker" is the sixth entry of "Orte aus Dateien anzeigen"; in its dialog HP Laser Jet
# is field 2, 150 DPI field 5, LPT 1 is on already and OK is field 10.
choose_laser_printer() {
  printf '%s\n' "expect in der Gegend sind auch:" "key Enter" "expect Haupt-Menü" "key Tab 2" "key Enter" \
    "expect Datei-Menü" "key Tab 5" "key Enter" "expect Drucker-Auswahl" "key Tab" "key Space" \
    "key Tab 3" "key Space" "key Tab 5" "key Enter"
}

# "Karte drucken" is the ninth entry of "Karte gestalten".
open_map_print() {
  printf '%s\n' "expect in der Gegend sind auch:" "key Enter" "expect Haupt-Menü" "key Tab" "key Enter" \
    "expect Karte drucken" "key Tab 8" "key Enter"
}

# The print session of the printing tests, also killed by the kill test.
laser_print_session() {
  choose_laser_printer
  printf '%s\n' "expect in der Gegend sind auch:" "key Enter" "expect Haupt-Menü" "key Tab" "key Enter" \
    "expect Karte neu zeichnen" "key Tab" "key Enter" "expect Orte anzeigen" "key Tab 4" "key Enter"
  open_map_print
  printf '%s\n' "expect    ok" "key Tab 4" "key Enter"
}

list_over_codes() {
  python3 - "$@" <<'PY' || fail "cannot write the list over the codes"
import random, sqlite3, sys

seed, count, line = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
db = sqlite3.connect("C1.MDB")
db.execute("UPDATE DORTE SET F7 = CAST(' 7        ' AS BLOB)")
db.commit()
codes = [r[0].decode().strip() for r in db.execute("SELECT DISTINCT F1 FROM DORTE")]
random.seed(seed)
with open("liste.txt", "w", newline="") as f:
    for i in range(count):
        f.write(line.format(i=i, street=i % 90, plz=random.choice(codes)) + "\r\n")
PY
}

start_print_service() {
  cups_dir=$(mktemp -d)
  bash "$VEMO_SOURCE_DIR/tests/private_cupsd.sh" "$cups_dir" "$@" &
  cups_pid=$!
  trap 'stop_print_service; rm -rf "${work:-}"' EXIT
  local _
  for _ in $(seq 300); do
    [ -e "$cups_dir/ready" ] && break
    [ -e "$cups_dir/failed" ] && fail "no print service: $(cat "$cups_dir/failed")"
    kill -0 "$cups_pid" 2> /dev/null || fail "the print service ended before it was ready"
    sleep 0.1
  done
  [ -e "$cups_dir/ready" ] || fail "the print service was not ready within 30 s"
  export CUPS_SERVER=$cups_dir/cups.sock
  export PATH=$PATH:/usr/sbin  # cupsdisable and the like
}

stop_print_service() {
  kill "$cups_pid" 2> /dev/null
  wait "$cups_pid" 2> /dev/null
  rm -rf "$cups_dir"
}

wait_for_print_jobs() {
  local _
  for _ in $(seq 300); do
    [ -z "$(lpstat -o 2> /dev/null)" ] && return
    sleep 0.1
  done
  fail "the print service still has jobs after 30 s: $(lpstat -o)"
}
