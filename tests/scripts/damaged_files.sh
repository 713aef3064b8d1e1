#!/bin/bash
# Damaged and odd data files, each through one scripted run that would end with "Ende":
# the outcome is a normal run or the critical-error report with a number the report
# knows, never a crash or a hang; "C1.PDT" is complete (128 bytes) afterwards, and every
# database that was sound before the run passes SQLite's integrity check after it.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
mkdir good
cp C1.MDB VEMO3HLP.MDB VEMO3.FNT STANDARD.KTE STANDARD.PCX good/

cat > end.vs <<'EOF2'
expect in der Gegend sind auch:
key Enter
expect Ende
key Tab 4
key Enter
EOF2

integrity() {
  python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("pragma integrity_check").fetchone()[0])' "$1" 2>&1
}

restore() {
  rm -rf C1.MDB VEMO3HLP.MDB VEMO3.FNT C1.PDT C1.PDT.* STANDARD.KTE STANDARD.PCX ./*~vemo*
  cp good/* .
}

# run_case WHAT [sound]: runs $script (end.vs unless set) on the files as they are now; "sound" when the
# databases are intact, so that they must be intact afterwards too.
run_case() {
  timeout 60 "$VEMO_SCRIPT" "${script:-end.vs}" > out.txt 2>&1
  status=$?
  case $status in
    0) ;;
    1 | 4)  # the report; 4: the script's expect then fails as the program has ended
      grep -q -x "Kritischer Fehler !!!" out.txt || fail "$1: exit 1 without the report: $(head -c 600 out.txt)"
      grep -q "^Fehlercode: " out.txt || fail "$1: the report has no number"
      ! grep -q -x "Fehlerbezeichnung: unbekannter Fehler" out.txt ||
        fail "$1: a number without a text: $(grep Fehlercode out.txt)"
      ;;
    *) fail "$1: exit status $status: $(head -c 1500 out.txt)" ;;
  esac
  if [ -f C1.PDT ] && ! grep -q -x "Die Einstellungen konnten nicht gesichert werden." out.txt; then
    [ "$(stat -c %s C1.PDT)" -eq 128 ] || fail "$1: C1.PDT is $(stat -c %s C1.PDT) bytes"
  fi
  if [ "${2:-}" = sound ]; then
    for db in C1.MDB VEMO3HLP.MDB; do
      [ "$(integrity $db)" = ok ] || fail "$1: $db fails the integrity check: $(integrity $db)"
    done
  fi
  echo "$1: exit $status $(grep '^Fehlercode' out.txt)"
  restore
}

run_case "sound files" sound
[ $status -eq 0 ] || fail "the sound files did not run normally"

size=$(stat -c %s good/C1.MDB)
head -c $((size / 2)) good/C1.MDB > C1.MDB
run_case "truncated place database"
head -c 100 good/C1.MDB > C1.MDB
run_case "place database cut in its header"
for seed in 1 2 3 4 5 6; do
  python3 -c 'import random, sys
random.seed(int(sys.argv[2]))
d = bytearray(open(sys.argv[1], "rb").read())
for _ in range(64):
    i = random.randrange(len(d)) if random.random() < 0.5 else random.randrange(8192)
    d[i] ^= 1 << random.randrange(8)
open(sys.argv[1], "wb").write(d)' C1.MDB $seed
  run_case "bit-flipped place database ($seed)"
done
head -c 3000 good/VEMO3HLP.MDB > VEMO3HLP.MDB
run_case "truncated help database"

rm C1.MDB && mkdir C1.MDB
run_case "a directory for the place database"
rm VEMO3HLP.MDB && mkdir VEMO3HLP.MDB
run_case "a directory for the help database"
rm VEMO3.FNT && mkdir VEMO3.FNT
run_case "a directory for the font"
mkdir C1.PDT
run_case "a directory for the settings"
: > VEMO3.FNT
run_case "an empty font" sound
printf 'abc' > C1.PDT
run_case "a short settings file" sound
head -c 500 /dev/urandom > C1.PDT
run_case "a long settings file of noise" sound
chmod 000 C1.MDB
run_case "an unreadable place database"

# Named pipes and devices for every file the program reads, and a standard map picture
# of 2 GiB that is nearly all hole: a normal run or the report, never a wait.
# A refused standard map shows its message first.
{ printf 'expect Fehler: STANDARD.\nkey Enter\n'; cat end.vs; } > refused_map.vs
for name in C1.MDB VEMO3HLP.MDB VEMO3.FNT C1.PDT STANDARD.KTE STANDARD.PCX; do
  case $name in STANDARD.*) script=refused_map.vs ;; *) script=end.vs ;; esac
  rm -rf "$name" && mkfifo "$name"
  run_case "a named pipe for $name"
  rm -rf "$name" && ln -s /dev/zero "$name"
  run_case "$name linked to /dev/zero"
done
truncate -s 2G STANDARD.PCX
script=refused_map.vs run_case "a sparse standard map picture of 2 GiB" sound
script=end.vs

# Links planted at the names of the temporaries of earlier versions and at guessable
# ones: the run writes the settings at its end, never through a link.
printf 'mine' > own.txt
for name in C1.PDT~vemo C1.PDT.XXXXXX STANDARD.KTE~vemo STANDARD.PCX~vemo \
  "C1.PDT~vemo.$$.aaaaaaaaaaaa"; do
  ln -s "$PWD/own.txt" "$name"
done
ln -s "$PWD/nowhere.txt" "C1.PDT~vemo.$$.bbbbbbbbbbbb"
run_case "links planted at the temporaries" sound
[ "$(cat own.txt)" = mine ] && [ ! -e nowhere.txt ] || fail "a planted link was written through"
rm -f own.txt

# Wrong schemas, as another SQLite tool could leave them.
for change in \
  "ALTER TABLE DORTE RENAME TO ORTE" \
  "DROP INDEX BREITE; ALTER TABLE DORTE DROP COLUMN F4" \
  "DROP INDEX PLZ" \
  "DROP INDEX BREITE; CREATE INDEX BREITE ON DORTE (F3)" \
  "UPDATE DORTE SET F1 = CAST(F1 AS TEXT)" \
  "UPDATE DORTE SET F3 = CAST(F3 AS TEXT) || '.5' WHERE rowid % 7 = 0" \
  "UPDATE DORTE SET F2 = NULL, F6 = 99999 WHERE rowid = 1" \
  "INSERT INTO DORTE SELECT * FROM DORTE WHERE rowid < 50" \
  "DELETE FROM DORTE" \
  "DROP TABLE DLand"; do
  sql C1.MDB "$change"
  run_case "$change" sound
done

# A full disk through a file-size limit of 0: the settings cannot be written.
# (Standard error through a pipe, which the limit does not stop.)
(ulimit -f 0 && exec "$VEMO_SCRIPT" end.vs) 2>&1 | cat > out.txt
status=${PIPESTATUS[0]}
[ $status -eq 1 ] || [ $status -eq 4 ] || fail "file-size limit: exit status $status: $(head -c 600 out.txt)"
grep -q "^Fehlercode:  61" out.txt || fail "file-size limit: $(grep Fehlercode out.txt)"
[ "$(integrity C1.MDB)" = ok ] || fail "file-size limit: C1.MDB fails the integrity check"
echo "ok"
