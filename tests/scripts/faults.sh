#!/bin/bash
# Faults from outside the program end in its report, never in a lost settings file or a
# death by signal: a file-size limit, a damaged index, a damaged database header, a bad
# standard map.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
cp C1.MDB good.mdb

main_menu_end='expect in der Gegend sind auch:
key Enter
expect Ende
key Tab 4
key Enter'
printf '%s\n' "$main_menu_end" > end.vs
printf 'mouse 1 1 0\n' > start.vs

# A file-size limit of 0: writing the settings at "Ende" fails with an error number and
# the report follows (standard error goes through a pipe, which the limit does not stop).
run_script end.vs
expect_status 0 "a normal run"
cp C1.PDT old.pdt
(ulimit -f 0 && exec "$VEMO_SCRIPT" end.vs) 2>&1 | cat > limited.err
status=${PIPESTATUS[0]}
[ "$status" -eq 1 ] || fail "under ulimit -f 0 vemo-script exited $status, not 1: $(cat limited.err)"
has_line limited.err "Kritischer Fehler !!!"
has_line limited.err "Fehlercode:  61"
has_line limited.err "Programms fuehrt. Nicht alle Daten konnten auf der"
has_line limited.err "Die Einstellungen konnten nicht gesichert werden."
cmp -s C1.PDT old.pdt || fail "the failed write changed C1.PDT"
[ -z "$(ls C1.PDT?* 2> /dev/null)" ] || fail "a temporary settings file stayed: $(ls C1.PDT?*)"

# A damaged "BREITE" index: the neighbour list ends the start-up in error 88, closing the
# tables fails again, and the settings are written all the same.
rm -f C1.PDT
page=$(python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
print(c.execute("SELECT rootpage FROM sqlite_master WHERE name = ?", ("BREITE",)).fetchone()[0])' C1.MDB)
size=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("pragma page_size").fetchone()[0])' C1.MDB)
python3 -c 'import sys
with open(sys.argv[1], "r+b") as f:
    f.seek((int(sys.argv[2]) - 1) * int(sys.argv[3]))
    f.write(b"\xff" * int(sys.argv[3]))' C1.MDB "$page" "$size"
run_script start.vs
[ "$status" -eq 1 ] || fail "damaged BREITE index: exit status $status, not 1"
has_line start.vs.err "Fehlercode:  88"
[ "$(stat -c %s C1.PDT)" -eq 128 ] || fail "C1.PDT is $(stat -c %s C1.PDT) bytes, not 128"
lacks start.vs.err "Die Einstellungen konnten nicht gesichert werden."
cp good.mdb C1.MDB

# A schema format SQLite does not know (its generic error) is a damaged database too.
printf '\011' | dd of=C1.MDB bs=1 seek=47 conv=notrunc status=none
run_script start.vs
has_line start.vs.err "Fehlercode:  88"
cp good.mdb C1.MDB

# Every file is found without regard to letter case: "c1.mdb" serves start-up and the
# land layer of "Karte neu zeichnen" alike.
mv C1.MDB c1.mdb
cat > land.vs <<'EOF2'
expect in der Gegend sind auch:
key Enter
key Tab
key Enter
expect Karte neu zeichnen
key Enter
expect-pixel 200 250 7
screenshot land.png
EOF2
run_script land.vs
expect_status 3 "land layer from c1.mdb"
expect_pixel land.png 200 250 7 "land not drawn from c1.mdb"
mv c1.mdb C1.MDB

# A bad standard map never locks the user out: each start reaches the map screen, with
# the message where there is a file to name.
cp STANDARD.KTE good.kte
cp STANDARD.PCX good.pcx
start_with() {  # WHAT MESSAGE: the message box first (OK), then the map screen
  rm -f C1.PDT screen.txt
  { [ -z "$2" ] || printf 'expect %s\nkey Enter\n' "$2"
    printf 'expect in der Gegend sind auch:\ntextdump screen.txt\n'; } > screen.vs
  run_script screen.vs
  expect_status 3 "$1 (the start did not reach the map screen)"
  has screen.txt "in der Gegend sind auch:"
  rm -rf STANDARD.KTE STANDARD.PCX
  cp good.kte STANDARD.KTE
  cp good.pcx STANDARD.PCX
}
head -c 5 good.kte > STANDARD.KTE
start_with "a short map record" "Fehler: STANDARD.KTE"
head -c 18 /dev/zero > STANDARD.KTE
start_with "a map record without a window" "Fehler: STANDARD.KTE"
rm STANDARD.KTE && mkdir STANDARD.KTE
start_with "a directory for the map record" ""
rm STANDARD.PCX
start_with "a missing picture" "Fehler: STANDARD.PCX"
head -c 1000 good.pcx > STANDARD.PCX
start_with "a short picture" "Fehler: STANDARD.PCX"
rm STANDARD.PCX && mkdir STANDARD.PCX
start_with "a directory for the picture" "Fehler: STANDARD.PCX"

echo "ok"
