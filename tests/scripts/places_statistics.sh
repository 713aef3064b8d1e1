#!/bin/bash
# "Statistik" on the bundled data with counters set as a list import leaves them: the
# group 010 shows its subgroups with their first places and sums past 16 bits in full.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

python3 -c "
import sqlite3
c = sqlite3.connect('C1.MDB')
c.execute(\"UPDATE DORTE SET F7 = CAST('5         ' AS BLOB) WHERE F1 = CAST('01067 ' AS BLOB)\")
c.execute(\"UPDATE DORTE SET F7 = CAST('700000    ' AS BLOB) WHERE F1 = CAST('01069 ' AS BLOB)\")
c.commit()"

# File menu (two Tabs in the main menu), "Statistik" (two Tabs), the group 010, Enter.
cat > stats.vs <<'EOF2'
key Enter
expect Handbuch (Hilfe)
key Tab
key Tab
key Enter
expect DBF-Datei anzeigen
key Tab
key Tab
key Enter
expect Welche Gruppe von PLZ soll gezeigt werden:
type 010
key Enter
expect Statistik
textdump result.txt
key Enter
expect in der Gegend sind auch:
EOF2
"$VEMO_SCRIPT" stats.vs 2> err.txt
status=$?
[ $status -eq 3 ] || fail "statistics session exited $status: $(cat err.txt)"
# Row d + 1 of the result window's interior is screen row 10 + d; its column 1 is
# screen column 19.
cells() { python3 -c "import sys; l = open('result.txt', encoding='utf-8').read().split('\n'); r, c, n = map(int, sys.argv[1:]); print(l[r - 1][c - 1:c - 1 + n])" "$@"; }
# The sums need 7 characters: the column widens to 7 from column 30 (screen column 48).
[ "$(cells 16 19 29)" = "01067  Dresden               " ] || fail "subgroup 0106: $(cells 16 19 44)"
[ "$(cells 16 48 7)" = " 700005" ] || fail "sum of 0106: $(cells 16 19 44)"
[ "$(cells 10 48 7)" = "       " ] || fail "subgroup 0100 is not empty: $(cells 10 19 44)"
grep -q "Gruppe:" result.txt && fail "group dialog still open"
echo "ok"
