#!/bin/bash
# While the program waits for the user it holds no lock on C1.MDB or VEMO3HLP.MDB: at
# each wait of a session (the map screen, the menus, the chooser, the editor's dialog and
# data screen, the file selector, an import's result, "Statistik"'s question and result)
# another program's BEGIN EXCLUSIVE succeeds at once.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
locks="$VEMO_SOURCE_DIR/tests/scripts/locks.py"
printf 'M\xc3\xbcller;Hauptstr. 5;01067;Dresden\r\nSchulz;Am Markt 2;1067;Dresden\r\n' > KUNDEN.TXT

sed "s|\"\$locks\"|\"$locks\"|" > waits.vs <<'EOF2'
expect in der Gegend sind auch:
run python3 "$locks" free map screen
key Enter
expect Handbuch (Hilfe)
run python3 "$locks" free main menu
key Enter
expect Ort aussuchen
run python3 "$locks" free places menu
key Tab
key Enter
expect ABCDEFGHIJKLMNOPQRSTUVWXYZ
run python3 "$locks" free chooser
key Tab
key Enter
key Tab
run python3 "$locks" free chooser list
key Tab
key Tab
key Enter
expect in der Gegend sind auch:
run python3 "$locks" free map screen after the chooser
key Enter
expect Handbuch (Hilfe)
key Enter
expect Ort aussuchen
key Tab 3
key Enter
expect Orte-Datei bearbeiten
run python3 "$locks" free editor
type 01067
key Tab
key Enter
expect Daten der Orte bearbeiten
run python3 "$locks" free data screen
key Tab 8
key Enter
expect Orte-Datei bearbeiten
key Tab 3
key Enter
expect in der Gegend sind auch:
key Enter
expect Handbuch (Hilfe)
key Tab 2
key Enter
expect DBF-Datei anzeigen
run python3 "$locks" free file menu
key Enter
expect Orte zeigen
run python3 "$locks" free file selector
key Alt+D
key Enter
key Enter
expect gefunden:
run python3 "$locks" free import result
key Enter
expect in der Gegend sind auch:
key Enter
expect Handbuch (Hilfe)
key Tab 2
key Enter
expect DBF-Datei anzeigen
key Tab 2
key Enter
expect Welche Gruppe von PLZ soll gezeigt werden:
run python3 "$locks" free statistics question
type 010
key Enter
expect Statistik
run python3 "$locks" free statistics
key Enter
expect in der Gegend sind auch:
run python3 "$locks" free map screen at the end
key Enter
expect Haupt-Menü
key Tab 4
key Enter
EOF2
run_script waits.vs
expect_status 0 "a session checked at each wait: $(cat waits.vs.err)"
echo "ok"
