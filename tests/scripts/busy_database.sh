#!/bin/bash
# Another program's write transaction on C1.MDB during a save in "Orte eingeben": a lock
# held for 2 s is waited for and the edit saved, no report; a lock held longer than the
# wait shows "Die Datenbank wird gerade von einem anderen Programm benutzt.", and
# " Wiederholen " saves the edit as typed once the lock is gone.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

name() { python3 -c "import sqlite3
print(sqlite3.connect('C1.MDB').execute(
    \"SELECT F2 FROM DORTE WHERE F1 = CAST('01067 ' AS BLOB) ORDER BY rowid\").fetchone()[0].decode('cp437').strip())"; }

# hold SECONDS: another process's write transaction from now on, for SECONDS; it says
# "locked" in holder.txt once it holds the lock.
hold() {
  rm -f holder.txt
  python3 - "$1" > holder.txt 2>&1 <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect("C1.MDB", isolation_level=None, timeout=30)
db.execute("BEGIN IMMEDIATE")
db.execute("UPDATE DORTE SET F8 = F8 WHERE rowid = 2")
print("locked", flush=True)
time.sleep(float(sys.argv[1]))
db.execute("COMMIT")
print("done", flush=True)
PY
  holder=$!
  for _ in $(seq 100); do grep -q locked holder.txt 2> /dev/null && return; sleep 0.05; done
  fail "the other process took no lock: $(cat holder.txt)"
}

# The editor on 01067, its name given SUFFIX, " speichern ", then RETRY lines, "Ende".
edit_script() {
  printf 'key Enter\nexpect Handbuch (Hilfe)\nkey Enter\nexpect Ort aussuchen\nkey Tab 3\nkey Enter\n'
  printf 'expect Orte-Datei bearbeiten\ntype 01067\nkey Tab\nkey Enter\n'
  printf 'expect Daten der Orte bearbeiten\nkey Tab\ntype %s\nkey Tab 6\nkey Enter\n' "$1"
  [ -z "${2:-}" ] || printf '%s\n' "$2"
  printf 'expect Orte-Datei bearbeiten\nkey Tab 3\nkey Enter\nexpect in der Gegend sind auch:\n'
  printf 'key Enter\nexpect Handbuch (Hilfe)\nkey Tab 4\nkey Enter\n'
}

edit_script -Altstadt > short.vs
hold 2
start=$(date +%s)
run_script short.vs
wait $holder
expect_status 0 "a save while another program holds the lock for 2 s"
lacks short.vs.err "Kritischer Fehler"
[ "$(name)" = "Dresden-Altstadt" ] || fail "the edit was not saved: $(name)"
has holder.txt done

edit_script -N 'expect Die Datenbank wird gerade von einem anderen Programm benutzt.
textdump busy.txt
key Enter' > long.vs
hold 7
run_script long.vs
wait $holder
expect_status 0 "a save while another program holds the lock for 7 s"
has busy.txt " Wiederholen "
[ "$(name)" = "Dresden-Altstadt-N" ] || fail "the edit was not saved after the retry: $(name)"

echo "ok"
