#!/bin/bash
# SIGKILL at random moments of scripted runs that write: a map saved under a name, the
# settings written at "Ende", an ASCII import with "Statistik" counting hits into the
# place table, a print into a file and the editor. After each of 140 kills every
# database passes SQLite's integrity check, "C1.PDT" is the old or the new 128 bytes,
# the hit counters are all old or all new, the map pair is the old or the new pair, the
# print file is missing or whole, and the edited row is the old or the new one.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
kills_each=50

ende='key Enter
expect Haupt-Menü
key Tab 4
key Enter'

# The map saved as EIGENE after zooming in by STEPS key presses; with a second argument
# over an EIGENE saved before, and the next place made current before "Ende".
save_script() {
  # The next place first, so that "Ende" stores another postal code.
  [ -z "${2:-}" ] || printf 'expect in der Gegend sind auch:\nkey Tab\nkey Tab\nkey Enter\nkey Shift+Tab\nkey Shift+Tab\n'
  printf 'key Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\nexpect Orte-Menü\n'
  for i in $(seq 5); do echo "key Tab"; done
  printf 'key Enter\nexpect Zoomen\nkey Enter\n'
  for i in $(seq "$1"); do echo "key Right"; done
  printf 'key Enter\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\nexpect Orte-Menü\n'
  for i in $(seq 6); do echo "key Tab"; done
  printf 'key Enter\nexpect (ohne Erweiterung)\ntype EIGENE\nkey Tab\nkey Tab\nkey Enter\n'
  [ -z "${2:-}" ] || printf 'expect Kann sie UEBERSCHRIEBEN werden?\nkey Shift+Tab\nkey Enter\n'
  printf '%s\n' "$ende"
}

digest() { cat "$@" 2> /dev/null | sha1sum | cut -c1-40; }
# "sound" when both databases pass the integrity check, then a digest of the counters.
check_databases() {
  python3 -c 'import sqlite3, hashlib
for name in ("C1.MDB", "VEMO3HLP.MDB"):
    if sqlite3.connect(name).execute("pragma integrity_check").fetchone()[0] != "ok":
        print(name, "fails the integrity check")
        raise SystemExit
db = sqlite3.connect("C1.MDB")
print("sound", hashlib.sha1(b"".join(r[0] for r in db.execute("SELECT F7 FROM DORTE ORDER BY rowid"))).hexdigest())'
}
sound() {
  state=$(check_databases)
  [ "${state%% *}" = sound ] || fail "$1: $state"
}
counters() {
  sound counters
  echo "${state#sound }"
}

# Kills a run of SCRIPT after a random part of FULL seconds, N times; after each the
# check CHECK runs, and RESET sets the old state again.
kill_runs() {  # SCRIPT FULL N CHECK RESET
  local i delay pid
  for ((i = 0; i < $3; i++)); do
    $5
    delay=$(awk -v r=$RANDOM -v t="$2" 'BEGIN { printf "%.4f", r / 32767 * t }')
    "$VEMO_SCRIPT" --no-mouse "$1" > /dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    $4 "kill $i after ${delay}s"
  done
}

seconds_of() {  # SCRIPT: runs it whole and prints how long it took
  local start end
  start=$(date +%s%N)
  "$VEMO_SCRIPT" --no-mouse "$1" > out.txt 2>&1 || fail "$1 exited $?: $(head -c 1500 out.txt)"
  end=$(date +%s%N)
  awk -v n=$((end - start)) 'BEGIN { printf "%.4f", n / 1e9 * 1.1 }'
}

printf 'mouse 1 1 0\n' > start.vs

# The old state: a map EIGENE zoomed by 20 steps saved and the settings written.
save_script 20 > old.vs
save_script 40 overwrite > new.vs
seconds_of old.vs > /dev/null
mkdir old new
cp C1.PDT EIGENE.KTE EIGENE.PCX C1.MDB old/
full=$(seconds_of new.vs)
cp C1.PDT EIGENE.KTE EIGENE.PCX new/
[ "$(digest old/EIGENE.KTE)" != "$(digest new/EIGENE.KTE)" ] || fail "the two saves wrote the same map"
cmp -s old/C1.PDT new/C1.PDT && fail "the two sessions wrote the same settings"

reset_save() { cp old/C1.PDT old/EIGENE.KTE old/EIGENE.PCX old/C1.MDB .; rm -f ./*~vemo.* C1.PDT.*; }
check_save() {
  sound "$1"
  local pdt pair
  pdt=$(digest C1.PDT)
  [ "$pdt" = "$(digest old/C1.PDT)" ] || [ "$pdt" = "$(digest new/C1.PDT)" ] ||
    fail "$1: C1.PDT is neither the old nor the new one ($(stat -c %s C1.PDT) bytes)"
  # The pair as the next start sees it, with EIGENE as its standard map: loading a map
  # first finishes a save that a kill interrupted between its two renames.
  cp C1.PDT killed.pdt
  printf '%-30s' EIGENE.KTE | dd of=C1.PDT bs=1 seek=40 conv=notrunc status=none
  "$VEMO_SCRIPT" start.vs > /dev/null 2>&1
  cp killed.pdt C1.PDT
  pair=$(digest EIGENE.KTE EIGENE.PCX)
  [ "$pair" = "$(digest old/EIGENE.KTE old/EIGENE.PCX)" ] ||
    [ "$pair" = "$(digest new/EIGENE.KTE new/EIGENE.PCX)" ] ||
    fail "$1: the map pair is neither the old nor the new pair"
}
kill_runs new.vs "$full" $kills_each check_save reset_save

# The import: "Statistik" on, old counters everywhere, a list over the table's codes.
reset_save
printf '\x01\x00' | dd of=C1.PDT bs=1 seek=85 conv=notrunc status=none
cp C1.PDT old/C1.PDT
list_over_codes 5 4000 "Kunde {i};{plz}"
cp C1.MDB old/C1.MDB
{
  printf 'key Enter\nexpect Haupt-Menü\nkey Tab\nkey Tab\nkey Enter\nexpect Datei-Menü\n'
  printf 'key Enter\nexpect Orte zeigen\nkey Alt+D\nkey Enter\nkey Enter\nexpect gefunden:\nkey Enter\n'
  printf '%s\n' "$ende"
} > import.vs
old_counters=$(counters)
full=$(seconds_of import.vs)
new_counters=$(counters)
cp C1.PDT new/C1.PDT
[ "$old_counters" != "$new_counters" ] || fail "the import changed no counter"

reset_import() { cp old/C1.PDT old/C1.MDB .; rm -f C1.MDB-journal ./*~vemo.* C1.PDT.*; }
check_import() {
  local now pdt
  sound "$1"
  now=${state#sound }
  [ "$now" = "$old_counters" ] || [ "$now" = "$new_counters" ] ||
    fail "$1: the hit counters are a mix of old and new"
  pdt=$(digest C1.PDT)
  [ "$pdt" = "$(digest old/C1.PDT)" ] || [ "$pdt" = "$(digest new/C1.PDT)" ] ||
    fail "$1: C1.PDT is neither the old nor the new one"
}
kill_runs import.vs "$full" $kills_each check_import reset_import

# A print into the file LPT1.PRN (no printer device for LPT 1 here): the print session of
# the printing test, killed; LPT1.PRN is missing (the old state) or the whole print.
print_kills=0
if [ ! -e /dev/lp0 ] && [ ! -e /dev/usb/lp0 ]; then
  reset_import
  { laser_print_session; printf '%s\n' "expect in der Gegend sind auch:" "$ende"; } > print.vs
  cp old/C1.PDT C1.PDT
  rm -f LPT1 LPT1.PRN
  full=$(seconds_of print.vs)
  [ -s LPT1.PRN ] || fail "the print session printed nothing"
  mv LPT1.PRN new/LPT1.PRN
  cp C1.PDT new/C1.PDT
  reset_print() { reset_import; rm -f LPT1.PRN .LPT*; }
  check_print() {
    check_import "$1"
    [ ! -e LPT1.PRN ] || cmp -s LPT1.PRN new/LPT1.PRN || fail "$1: LPT1.PRN is a partial print"
  }
  print_kills=20
  kill_runs print.vs "$full" $print_kills check_print reset_print
fi

# The editor: the name of 01067 changed and saved; the row holds the old name or the
# new one, with its position unchanged.
reset_import
{
  sed -n "/^  cat <<'EOF2'$/,/^EOF2$/p" "$VEMO_SOURCE_DIR/tests/scripts/places_editor.sh" | sed '1d;$d'
  end_from_map_screen
} > edit.vs
dresden() {
  python3 -c 'import sqlite3
for r in sqlite3.connect("C1.MDB").execute("SELECT F2, F3, F4 FROM DORTE WHERE F1 = ?", (b"01067 ",)):
    print(r[0].decode("cp437").strip(), r[1], r[2])' | head -1
}
old_row=$(dresden)
full=$(seconds_of edit.vs)
new_row=$(dresden)
cp C1.PDT new/C1.PDT
[ "$old_row" != "$new_row" ] || fail "the editor session changed nothing"
check_edit() {
  check_import "$1"
  local now
  now=$(dresden)
  [ "$now" = "$old_row" ] || [ "$now" = "$new_row" ] || fail "$1: 01067 holds \"$now\""
}
kill_runs edit.vs "$full" 20 check_edit reset_import

# The editor while another program holds a write transaction for a second (it raises the
# marker size of row 2): the program waits for the lock and is killed at random moments
# of the wait and of its save; the other program's change is committed all the same, and
# after a restart 01067 holds the old or the new row.
second_size() { python3 -c 'import sqlite3
print(sqlite3.connect("C1.MDB").execute("SELECT F6 FROM DORTE WHERE rowid = 2").fetchone()[0])'; }
reset_import
old_size=$(second_size)
holding_edit() {  # the other program's lock, then the editor session
  rm -f holder.txt
  python3 -c 'import sqlite3, time
db = sqlite3.connect("C1.MDB", isolation_level=None, timeout=30)
db.execute("BEGIN IMMEDIATE")
db.execute("UPDATE DORTE SET F6 = F6 + 1 WHERE rowid = 2")
print("locked", flush=True)
time.sleep(1)
db.execute("COMMIT")' > holder.txt 2>&1 &
  holder=$!
  for _ in $(seq 100); do grep -q locked holder.txt 2> /dev/null && return; sleep 0.05; done
  fail "the other program took no lock: $(cat holder.txt)"
}
holding_edit
full=$(seconds_of edit.vs)
wait $holder
[ "$(dresden)" = "$new_row" ] || fail "the save while another program held the lock: $(dresden)"
check_held() {
  wait $holder || fail "$1: the other program failed: $(cat holder.txt)"
  [ "$(second_size)" -eq $((old_size + 1)) ] || fail "$1: the other program's change is lost"
  "$VEMO_SCRIPT" start.vs > /dev/null 2>&1
  check_edit "$1"
}
reset_held() { reset_import && holding_edit; }
kill_runs edit.vs "$full" 15 check_held reset_held
echo "ok ($((2 * kills_each + print_kills + 35)) kills)"
