#!/bin/bash
# "Orte eingeben" on the bundled data with the keyboard alone: a place's name changed and
# saved is in DORTE after "Ende" with its longitude and latitude exactly as before; a
# database that refuses the write ends the run in the critical-error report with the
# settings written all the same.
. "$(dirname "$0")/lib.sh"
enter_run_copy

row() { python3 -c "
import sqlite3, sys
c = sqlite3.connect('C1.MDB')
for r in c.execute('SELECT F2, F3, F4 FROM DORTE WHERE F1 = ?', (sys.argv[1].encode('cp437'),)):
    print('%s|%d|%d' % (r[0].decode('cp437'), r[1], r[2]))" "$1"; }
before=$(row "01067 ")
[ "$before" = "Dresden             |137383|510509" ] || fail "unexpected bundled row: $before"

# Main menu, places menu, "Orte eingeben" (three Tabs), the lookup of 01067 with
# " bearbeiten ", the name made "Dresden-Altstadt", " speichern " (six Tabs from the
# name), "   abbruch  ", then "Ende".
{
  cat <<'EOF2'
key Enter
expect Handbuch (Hilfe)
key Enter
expect Ort aussuchen
key Tab 3
key Enter
expect Orte-Datei bearbeiten
type 01067
key Tab
key Enter
expect Daten der Orte bearbeiten
textdump data.txt
key Tab
type -Altstadt
key Tab 6
key Enter
expect Orte-Datei bearbeiten
key Tab 3
key Enter
EOF2
  end_from_map_screen
} > edit.vs
run_script edit.vs
expect_status 0 "editor session"
for text in "PLZ    : 01067" "Ort    : Dresden" "Laenge :  13.73" "Breite :  51.05" "hervorheben" \
  "Durchmesser" "fixieren" " speichern " "   Abbruch   "; do
  has data.txt "$text"
done
after=$(row "01067 ")
[ "$after" = "Dresden-Altstadt    |137383|510509" ] || fail "after the edit: $after"

# The same save with a database that cannot grow by a page: the write is refused.
cp "$VEMO_RUN_DIR"/C1.MDB C1.MDB
rm -f C1.PDT
grep -v textdump edit.vs > refused.vs
(
  trap '' XFSZ
  ulimit -f 1
  "$VEMO_SCRIPT" refused.vs 2> err.txt
  echo $? > status.txt
)
status=$(cat status.txt)
[ "$status" -ne 0 ] && [ "$status" -ne 3 ] || fail "refused write: exit status $status"
grep -q "Kritischer Fehler !!!" err.txt || fail "no report: $(cat err.txt)"
grep -Eq "^Fehlercode:  (57|61|70)$" err.txt || fail "report without a write error: $(cat err.txt)"
grep -q "^zuletzt: Orte eingeben$" err.txt || fail "menu history: $(cat err.txt)"
[ -s C1.PDT ] || fail "settings not written"
[ "$(row "01067 ")" = "$before" ] || fail "the refused row changed: $(row "01067 ")"
echo "ok"
