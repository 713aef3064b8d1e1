#!/bin/bash
# The critical-error report end to end: a damaged place database ends the run with the
# report, the settings written; an adapter without a graphics mode ends the same way;
# a Hercules card gets its message; closing mid-dialog through the script's end saves
# nothing.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

printf 'textdump report.txt\n' > dump.vs

# A damaged database: the report, on the screen and on standard error.
cp C1.MDB good.mdb
head -c 4096 /dev/urandom > C1.MDB
"$VEMO_SCRIPT" dump.vs 2> err.txt
status=$?
[ $status -ne 0 ] || fail "damaged database: exit status 0"
[ $status -ne 3 ] || fail "damaged database: the program still waited for input"
grep -q "Kritischer Fehler !!!" err.txt || fail "no report on standard error"
grep -q "^Fehlercode:  88$" err.txt || fail "report without error 88: $(cat err.txt)"
grep -q "^Fehlerbezeichnung: Datenbank muß repariert werden.$" err.txt || fail "wrong text"
grep -q "^zuletzt: $" err.txt || fail "menu history not empty"
[ -f C1.PDT ] || fail "settings not written before the report"
cp good.mdb C1.MDB
rm -f C1.PDT

# An error in the middle of the run names the last three menu entries: "Flüsse" finds no
# river table.
python3 -c "import sqlite3; c = sqlite3.connect('C1.MDB'); c.execute('DROP TABLE DRiver'); c.commit()"
cat > three.vs <<'EOF2'
key Enter
key Tab
key Enter
key Enter
key Enter
key Tab
key Enter
key Tab
key Tab
key Tab
key Enter
key Enter
key Tab
key Enter
key Tab
key Tab
key Enter
EOF2
"$VEMO_SCRIPT" three.vs 2> err.txt
grep -q "^zuletzt: Flüsse$" err.txt || fail "newest menu entry: $(cat err.txt)"
grep -q "^davor  : Straßen$" err.txt || fail "second menu entry: $(cat err.txt)"
grep -q "^davor  : Karte neu zeichnen$" err.txt || fail "third menu entry: $(cat err.txt)"
grep -q "^Fehlerbezeichnung: Tabelle nicht gefunden$" err.txt || fail "missing table: $(cat err.txt)"
[ -s C1.PDT ] || fail "settings not written"
cp good.mdb C1.MDB

# A missing help database: the run ends at start-up with "Datei nicht gefunden".
mv VEMO3HLP.MDB help.mdb
"$VEMO_SCRIPT" dump.vs 2> err.txt
grep -q "^Fehlercode:  53$" err.txt || fail "missing help database: $(cat err.txt)"
mv help.mdb VEMO3HLP.MDB

# EGA has a 640 x 350 screen, CGA and MCGA get no graphics mode at all: the map viewport
# does not fit and the run ends in the report. A VGA with a monochrome display runs.
for adapter in ega-colour ega-mono cga mcga; do
  "$VEMO_SCRIPT" --display $adapter dump.vs 2> err.txt
  status=$?
  [ $status -ne 0 ] && [ $status -ne 3 ] || fail "$adapter run exited $status"
  grep -q "^Fehlercode:  5$" err.txt || fail "$adapter run: $(cat err.txt)"
done
"$VEMO_SCRIPT" --display vga-mono dump.vs 2> /dev/null
[ $? -eq 3 ] || fail "VGA mono run did not reach the map screen"

# A Hercules card: the message and an end after a key; nothing is written.
rm -f C1.PDT
printf 'textdump herc.txt\nkey x\n' > herc.vs
"$VEMO_SCRIPT" --display hercules herc.vs 2> /dev/null
[ $? -eq 0 ] || fail "Hercules run did not end by itself"
grep -q "You must run QBHERC.COM before running this program." herc.txt || fail "no message"
grep -q "Press any key to end." herc.txt || fail "no key prompt"
[ ! -e C1.PDT ] || fail "Hercules run touched the settings"

# Hercules beside a VGA starts normally; the script's end while waiting saves nothing.
"$VEMO_SCRIPT" --display hercules+vga dump.vs 2> /dev/null
[ $? -eq 3 ] || fail "Hercules+VGA run did not reach the map screen"
grep -q "in der Gegend sind auch:" report.txt || fail "no map screen"
[ ! -s C1.PDT ] || fail "a killed run wrote the settings"
echo "ok"
