#!/bin/bash
# "Statistik" on the bundled data with counters set as a list import leaves them: the
# group 010 shows its subgroups with their first places (0100: the large recipient
# 01001) and sums past 16 bits in full.
. "$(dirname "$0")/lib.sh"
enter_run_copy

sql C1.MDB "UPDATE DORTE SET F7 = CAST('5         ' AS BLOB) WHERE F1 = CAST('01067 ' AS BLOB);
UPDATE DORTE SET F7 = CAST('700000    ' AS BLOB) WHERE F1 = CAST('01069 ' AS BLOB);"

# File menu (two Tabs in the main menu), "Statistik" (two Tabs), the group 010, Enter.
cat > stats.vs <<'EOF2'
key Enter
expect Handbuch (Hilfe)
key Tab 2
key Enter
expect DBF-Datei anzeigen
key Tab 2
key Enter
expect Welche Gruppe von PLZ soll gezeigt werden:
type 010
key Enter
expect Statistik
textdump result.txt
key Enter
expect in der Gegend sind auch:
EOF2
run_script stats.vs
expect_status 3 "statistics session"
# Row d + 1 of the result window's interior is screen row 10 + d; its column 1 is
# screen column 19. The sums need 7 characters: the column widens to 7 from column 30
# (screen column 48).
expect_cell result.txt 19 16 "01062  Dresden               "
expect_cell result.txt 48 16 " 700005"
expect_cell result.txt 19 10 "01001  Dresden                     0  "
lacks result.txt "Gruppe:"
echo "ok"
