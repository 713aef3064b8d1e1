#!/bin/bash
# Printing into a print queue, by keyboard alone, against a print service of the test's
# own: with VEMO_LPT1 naming a raw queue, "Drucker" with HP Laser Jet, 150 DPI, LPT 1 and
# OK, then "Karte drucken" with OK gives the queue the very bytes the same print writes
# into LPT1.PRN without the variable, in one job titled with the program and the map
# window; its "Farben schwarz" preview shows the map in black on white. A queue that does
# not exist, a stopped queue and a service that is not running give "Drucker nicht
# betriebsbereit !!!" with the queue and the reason below, whose OK asks again; so does a
# queue when libcups is not installed.
. "$(dirname "$0")/lib.sh"

enter_print_copy
start_print_service Office Paused
cupsdisable Paused || fail "cannot stop the queue Paused"

# "Drucker" with HP Laser Jet, 150 DPI, LPT 1, then "Karte drucken"; then "Ende".
choose_printer="$(choose_laser_printer; open_map_print)"
finish="$(end_from_map_screen)"
printf '%s\nexpect    ok\nkey Tab 4\nkey Enter\n%s\n' "$choose_printer" "$finish" > print.vs

rm -f C1.PDT
VEMO_LPT1=Office run_script --no-mouse print.vs
expect_status 0 "print into the queue Office"
[ ! -e LPT1.PRN ] || fail "the print into the queue also wrote LPT1.PRN"
wait_for_print_jobs
queued=$cups_dir/out/Office.prn
[ -f "$queued" ] || fail "the queue Office wrote nothing: $(tail -5 "$cups_dir/log/error_log")"
[ "$(grep -c "^Office [^ ]* 1 " "$cups_dir/log/page_log")" -eq 1 ] && [ "$(wc -l < "$cups_dir/log/page_log")" -eq 1 ] ||
  fail "the print was not one job: $(cat "$cups_dir/log/page_log")"
grep -q -F "Vemo Karte 5.70-15.50 O, 47.00-55.30 N" "$cups_dir/log/page_log" ||
  fail "no job titled with the program and the map window"

rm -f C1.PDT
run_script --no-mouse print.vs
expect_status 0 "print into LPT1.PRN"
[ -f LPT1.PRN ] || fail "no LPT1.PRN"
cmp "$queued" LPT1.PRN || fail "the queue's print differs from LPT1.PRN"

# "Farben schwarz" of the standard map: coasts, borders, rivers, roads, discs and names in
# black on the white land, not a page black almost everywhere.
"$prnview" "$queued" preview.png > view.txt 2>&1 || fail "vemo-prnview refused the print: $(cat view.txt)"
black=$(python3 - <<'PY'
import struct, zlib
data = open("preview.png", "rb").read()
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IHDR": width, height = struct.unpack(">II", data[pos + 8:pos + 16])
    if kind == b"IDAT": idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(idat)
stride = (width + 7) // 8 + 1
white = sum(bin(b).count("1") for y in range(height) for b in raw[y * stride + 1:(y + 1) * stride])
print(100 * (width * height - white) // (width * height))
PY
)
echo "black dots: $black %"
[ "$black" -ge 3 ] && [ "$black" -le 40 ] || fail "the preview has $black % black dots, not 3 to 40 %"

# The jobs the service knows, printed or not. (Its spool folder is no measure: the service
# writes a finished job's files there some time after the job.)
job_count() {
  lpstat -W all -o 2> /dev/null | wc -l
}

# A printer that is not ready: "Karte drucken" warns with the queue and the reason, OK
# asks again, cancel ends it.
for case in "Nirgendwo $CUPS_SERVER Warteschlange unbekannt" "Paused $CUPS_SERVER Warteschlange angehalten" \
  "Office $cups_dir/none.sock Druckdienst läuft nicht"; do
  read -r queue server reason <<< "$case"
  printf '%s\nexpect Drucker nicht betriebsbereit !!!\nexpect %s: %s\nkey Enter\nexpect Drucker nicht betriebsbereit !!!\nkey Tab\nkey Enter\n%s\n' \
    "$choose_printer" "$queue" "$reason" "$finish" > refused.vs
  rm -f C1.PDT LPT1.PRN
  before=$(job_count)
  VEMO_LPT1=$queue CUPS_SERVER=$server run_script --no-mouse refused.vs
  expect_status 0 "queue $queue on $server"
  [ ! -e LPT1.PRN ] || fail "queue $queue: the print went into LPT1.PRN"
  [ "$(job_count)" -eq "$before" ] || fail "queue $queue: a job was queued: $(lpstat -W all -o)"
done

# Without libcups (an empty file in its place, in a mount namespace of the run's own,
# which takes root) a queue is not ready either, and says why.
libcups=$(ldconfig -p | sed -n 's/^.*libcups\.so\.2 .*=> //p' | head -1)
if [ "$(id -u)" -eq 0 ] && [ -n "$libcups" ] && unshare -m true 2> /dev/null; then
  printf '%s\nexpect Drucker nicht betriebsbereit !!!\nexpect Office: libcups.so.2 fehlt\nkey Tab\nkey Enter\n%s\n' \
    "$choose_printer" "$finish" > nolib.vs
  rm -f C1.PDT LPT1.PRN
  unshare -m bash -c 'mount --bind /dev/null "$1" && shift && exec "$@"' _ "$libcups" \
    env VEMO_LPT1=Office "$VEMO_SCRIPT" --no-mouse nolib.vs 2> nolib.err
  status=$?
  last_err=nolib.err
  expect_status 0 "queue Office without libcups"
else
  echo "not run as root: the print without libcups"
fi
echo "ok"
