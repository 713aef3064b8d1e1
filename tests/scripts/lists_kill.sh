#!/bin/bash
# "ASCII-Datei anzeigen" with "Statistik" on, the program killed (SIGKILL) at several
# moments of the import: the place table holds all the old hit counters or all the new
# ones, never a mix, and is sound.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

printf 'key Enter\nexpect Haupt-Menü\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n' > ende.vs
"$VEMO_SCRIPT" ende.vs > out.txt 2>&1 || fail "first run exited $?: $(cat out.txt)"
printf '\x01\x00' | dd of=C1.PDT bs=1 seek=85 conv=notrunc status=none  # "Statistik" on

# Old counters everywhere; a list of 200,000 lines over the table's codes.
list_over_codes 3 200000 "Kunde {i};Weg {street};{plz};Ort"
cp C1.MDB old.MDB

cat > import.vs <<'EOF2'
key Enter
expect Haupt-Menü
key Tab 2
key Enter
expect Datei-Menü
key Enter
expect Orte zeigen
key Alt+D
key Enter 2
expect gefunden:
key Enter
EOF2
cat ende.vs >> import.vs

counters() {
  python3 -c 'import sqlite3, hashlib; db = sqlite3.connect("C1.MDB")
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "integrity"
print(hashlib.sha1(b"".join(r[0] for r in db.execute("SELECT F7 FROM DORTE ORDER BY rowid"))).hexdigest())'
}

old=$(counters) || fail "old table not sound"
"$VEMO_SCRIPT" import.vs > out.txt 2>&1 || fail "full import exited $?: $(cat out.txt)"
new=$(counters) || fail "new table not sound"
[ "$old" != "$new" ] || fail "the import changed no counter"

seen_old=0 seen_new=0
for delay in 0.02 0.06 0.1 0.14 0.18 0.24 0.5; do
  cp old.MDB C1.MDB
  rm -f C1.MDB-journal
  "$VEMO_SCRIPT" import.vs > /dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  now=$(counters) || fail "killed after ${delay}s: the table is not sound"
  if [ "$now" = "$old" ]; then
    seen_old=$((seen_old + 1))
  elif [ "$now" = "$new" ]; then
    seen_new=$((seen_new + 1))
  else
    fail "killed after ${delay}s: counters are a mix of old and new"
  fi
done
echo "ok (old $seen_old, new $seen_new)"
