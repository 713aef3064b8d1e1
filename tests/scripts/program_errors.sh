#!/bin/bash
# The critical-error report end to end: a damaged place database ends the run with the
# report, the settings written; an adapter without a graphics mode ends the same way;
# a Hercules card gets its message; closing mid-dialog through the script's end saves
# nothing.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

printf 'textdump report.txt\n' > dump.vs

# A damaged database: the report, on the screen and on standard error.
cp C1.MDB good.mdb
head -c 4096 /dev/urandom > C1.MDB
run_script dump.vs
[ $status -ne 0 ] || fail "damaged database: exit status 0"
[ $status -ne 3 ] || fail "damaged database: the program still waited for input"
has dump.vs.err "Kritischer Fehler !!!"  # the report on standard error
has_line dump.vs.err "Fehlercode:  88"
has_line dump.vs.err "Fehlerbezeichnung: Datenbank muß repariert werden."
has_line dump.vs.err "zuletzt: "  # no menu history
[ -f C1.PDT ] || fail "settings not written before the report"
cp good.mdb C1.MDB
rm -f C1.PDT

# An error in the middle of the run names the last three menu entries: "Flüsse" finds no
# river table.
sql C1.MDB "DROP TABLE DRiver"
cat > three.vs <<'EOF2'
key Enter
key Tab
key Enter 3
key Tab
key Enter
key Tab 3
key Enter 2
key Tab
key Enter
key Tab 2
key Enter
EOF2
run_script three.vs
has_line three.vs.err "zuletzt: Flüsse"
has_line three.vs.err "davor  : Straßen"
has_line three.vs.err "davor  : Karte neu zeichnen"
has_line three.vs.err "Fehlerbezeichnung: Tabelle nicht gefunden"
[ -s C1.PDT ] || fail "settings not written"
cp good.mdb C1.MDB

# A help database missing here is read from the shipped data; where there is none (a
# program without share/vemo beside it), the run ends at start-up with "Datei nicht
# gefunden".
mv VEMO3HLP.MDB help.mdb
run_script dump.vs
expect_status 3 "the shipped help database (it did not reach the map screen)"
cp "$VEMO_SCRIPT" vemo-script-alone
VEMO_SCRIPT=$PWD/vemo-script-alone run_script dump.vs
has_line dump.vs.err "Fehlercode:  53"  # missing help database
rm vemo-script-alone
mv help.mdb VEMO3HLP.MDB

# EGA has a 640 x 350 screen, CGA and MCGA get no graphics mode at all: the map viewport
# does not fit and the run ends in the report. A VGA with a monochrome display runs.
for adapter in ega-colour ega-mono cga mcga; do
  run_script --display $adapter dump.vs
  [ $status -ne 0 ] && [ $status -ne 3 ] || fail "$adapter run exited $status"
  has_line dump.vs.err "Fehlercode:  5"
done
run_script --display vga-mono dump.vs
expect_status 3 "VGA mono run (it did not reach the map screen)"

# A Hercules card: the message and an end after a key; nothing is written.
rm -f C1.PDT
printf 'textdump herc.txt\nkey x\n' > herc.vs
run_script --display hercules herc.vs
expect_status 0 "Hercules run (it did not end by itself)"
has herc.txt "You must run QBHERC.COM before running this program."
has herc.txt "Press any key to end."
[ ! -e C1.PDT ] || fail "Hercules run touched the settings"

# Hercules beside a VGA starts normally; the script's end while waiting saves nothing.
run_script --display hercules+vga dump.vs
expect_status 3 "Hercules+VGA run (it did not reach the map screen)"
has report.txt "in der Gegend sind auch:"
[ ! -s C1.PDT ] || fail "a killed run wrote the settings"
echo "ok"
