#!/bin/bash
# The list imports by keyboard alone on the bundled data: KUNDEN.TXT through
# "ASCII-Datei anzeigen" and the same list as a dBASE table through "DBF-Datei anzeigen"
# give "gefunden:" 3 and "gerundet:" 0 with a marker in the list colour at Dresden; with
# "Statistik" on, after "Ende" the table holds the counter 2 for the row of 01067 Dresden.
. "$(dirname "$0")/lib.sh" || exit 1

enter_run_copy
printf 'M\xc3\xbcller;Hauptstr. 5;01067;Dresden\r\nMeier;Marienplatz 1;80331;M\xc3\xbcnchen\r\nSchulz;Am Markt 2;1067;Dresden\r\n' > KUNDEN.TXT
cp "$VEMO_SOURCE_DIR"/tests/data/kunden.dbf KUNDEN.DBF

cat > ende.vs <<'EOF2'
key Enter
expect Haupt-Menü
key Tab 4
key Enter
EOF2
"$VEMO_SCRIPT" ende.vs > out.txt 2>&1 || fail "first run exited $?: $(cat out.txt)"
[ -f C1.PDT ] || fail "no settings file after Ende"
# "Statistik" on: the 16-bit countHits at offset 85 of the settings record.
printf '\x01\x00' | dd of=C1.PDT bs=1 seek=85 conv=notrunc status=none

# Dresden's marker: its pixel on the home map (5.7-15.5 east, 47.0-55.3 north).
read -r x y < <(python3 - <<'PY'
import sqlite3
lon, lat = sqlite3.connect("C1.MDB").execute(
    "SELECT F3, F4 FROM DORTE WHERE F1 = CAST('01067 ' AS BLOB) ORDER BY rowid").fetchone()
lon, lat = lon / 10000, lat / 10000
print(round(2 + (lon - 5.7) * 356 / 9.8), round(16 + (55.3 - lat) * 462 / 8.3))
PY
)

run_import() {  # $1: the file-menu entry (0 ASCII, 1 DBF), $2: the name of the run
  {
    echo "key Enter"
    echo "expect Haupt-Menü"
    echo "key Tab"
    echo "key Tab"
    echo "key Enter"
    echo "expect Datei-Menü"
    [ "$1" -eq 1 ] && echo "key Tab"
    echo "key Enter"
    echo "expect Orte zeigen"
    echo "key Alt+D"
    echo "key Enter"
    echo "key Enter"
    if [ "$1" -eq 1 ]; then
      echo "expect DBF-Feld festlegen"
      echo "key Down"
      echo "key Down"
      echo "key Enter"
    fi
    echo "expect gefunden:  3"
    echo "expect-pixel $x $y 5"
    echo "textdump $2.txt"
    echo "key Enter"
    cat ende.vs
  } > "$2.vs"
  "$VEMO_SCRIPT" "$2.vs" > out.txt 2>&1 || fail "$2 exited $?: $(cat out.txt)"
  grep -q "gefunden:  3" "$2.txt" || fail "$2: no \"gefunden:  3\""
  grep -q "gerundet:  0" "$2.txt" || fail "$2: no \"gerundet:  0\""
  counter=$(python3 -c 'import sqlite3; print(repr(sqlite3.connect("C1.MDB").execute(
      "SELECT F7 FROM DORTE WHERE F1 = CAST(\"01067 \" AS BLOB) ORDER BY rowid").fetchone()[0]))')
  [ "$counter" = "b' 2        '" ] || fail "$2: counter of 01067 Dresden is $counter"
}

run_import 0 ascii
python3 -c 'import sqlite3; c = sqlite3.connect("C1.MDB"); c.execute("UPDATE DORTE SET F7 = CAST(\"          \" AS BLOB)"); c.commit()'
run_import 1 dbf
echo "ok"
