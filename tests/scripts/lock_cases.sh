#!/bin/bash
# Another program's lock on C1.MDB at each command that reads or writes the place table
# and at start-up, one row of the table below each, all rows at once (each in a copy of
# its own). A lock held 2 s is waited for without a word; one held 8 s (past the 5 s
# wait) brings "Die Datenbank wird gerade von einem anderen Programm benutzt." with
# " Wiederholen " and "   Abbruch   ": Wiederholen waits again and stores the change,
# Abbruch leaves the table as it was, also once the other program has let go, and the
# program goes on (at start-up: ends), never with "Kritischer Fehler". A kill while it
# asks leaves the table as it was too.
#
# The lock is taken at the wait just before the command (a run line), so that it is held
# when the command meets the table; at start-up before the program starts.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
locks="$VEMO_SOURCE_DIR/tests/scripts/locks.py"
printf 'M\xc3\xbcller;Hauptstr. 5;01067;Dresden\r\nSchulz;Am Markt 2;1067;Dresden\r\n' > KUNDEN.TXT
cp "$VEMO_SOURCE_DIR"/tests/data/kunden.dbf KUNDEN.DBF
ende='key Enter
expect Haupt-Menü
key Tab 4
key Enter'
printf '%s\n' "$ende" > ende.vs
run_script ende.vs
expect_status 0 "the settings made"
printf '\x01\x00' | dd of=C1.PDT bs=1 seek=85 conv=notrunc status=none  # "Statistik" on
sql C1.MDB "UPDATE DORTE SET F7 = CAST('9         ' AS BLOB) WHERE F1 = CAST('01067 ' AS BLOB)"
mkdir rows
for f in *; do [ -f "$f" ] && cp "$f" rows/; done

counter() { python3 -c 'import sqlite3; print(sqlite3.connect("C1.MDB").execute(
    "SELECT F7 FROM DORTE WHERE F1 = CAST(\"01067 \" AS BLOB) ORDER BY rowid").fetchone()[0].decode().strip())'; }
name() { python3 -c 'import sqlite3; print(sqlite3.connect("C1.MDB").execute(
    "SELECT F2 FROM DORTE WHERE F1 = CAST(\"01067 \" AS BLOB) ORDER BY rowid").fetchone()[0].decode("cp437").strip())'; }

# The script of a command, the lock (run line LOCK) taken at its last wait before the
# table is met; ANSWER the lines that answer the question ("" for none).
command_script() {  # WHERE LOCK ANSWER
  local lock=$2 answer=$3
  printf 'expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\n'
  case $1 in
    ascii | dbf)
      printf 'key Tab 2\nkey Enter\nexpect DBF-Datei anzeigen\n'
      [ "$1" = dbf ] && printf 'key Tab\n'
      printf 'key Enter\nexpect Orte zeigen\n%s\nkey Alt+D\nkey Enter\nkey Enter\n' "$lock"
      [ "$1" = dbf ] && printf 'expect DBF-Feld festlegen\nkey Down\nkey Down\nkey Enter\n'
      printf '%s\nexpect gefunden:\nkey Enter\n' "$answer"
      ;;
    edit)
      printf 'key Enter\nexpect Ort aussuchen\nkey Tab 3\nkey Enter\nexpect Orte-Datei bearbeiten\n'
      printf 'type 01067\nkey Tab\nkey Enter\nexpect Daten der Orte bearbeiten\n%s\n' "$lock"
      printf 'key Tab\ntype -N\nkey Tab 6\nkey Enter\n%s\n' "$answer"
      printf 'expect Orte-Datei bearbeiten\nkey Tab 3\nkey Enter\n'
      ;;
    statistics)
      printf 'key Tab 2\nkey Enter\nexpect DBF-Datei anzeigen\nkey Tab 2\nkey Enter\n'
      printf 'expect Welche Gruppe von PLZ soll gezeigt werden:\n%s\ntype 010\nkey Enter\n' "$lock"
      printf '%s\n' "$answer"
      ;;
  esac
  printf 'expect in der Gegend sind auch:\n%s\n' "$ende"
}

question='expect Die Datenbank wird gerade von einem anderen Programm benutzt.
textdump question.txt'
retry="$question
key Enter"
abort="$question
key Esc"
# Killed while it asks, with the counters written but not committed.
kill="$question
run kill -KILL \$PPID"

# row: name, where, lock mode, seconds, answer (- none, retry, abort, kill), then what holds
# after it: status, and the 01067 counter (ascii, dbf), its name (edit) or nothing.
rows=(
  "ascii-write-2    ascii      write     2 -     0 2"
  "ascii-write-8    ascii      write     8 retry 0 2"
  "ascii-read-2     ascii      read      2 -     0 2"
  "ascii-read-8     ascii      read      8 abort 0 9"
  "ascii-read-8k    ascii      read      8 kill  137 9"
  "dbf-write-8      dbf        write     8 abort 0 9"
  "edit-read-8      edit       read      8 abort 0 Dresden"
  "edit-write-8     edit       write     8 retry 0 Dresden-N"
  "stats-excl-8     statistics exclusive 8 abort 0 -"
  "start-excl-2     start      exclusive 2 -     0 -"
  "start-excl-8     start      exclusive 8 abort 1 -"
  "start-excl-7     start      exclusive 7 retry 0 -"
)

run_row() {  # the fields of a row
  local row=$1 where=$2 mode=$3 seconds=$4 answer=$5
  cp -r rows "$row" && cd "$row" || exit 1
  local lines=""
  case $answer in retry) lines=$retry ;; abort) lines=$abort ;; kill) lines=$kill ;; esac
  # A save given up leaves the data screen as typed: its "   Abbruch   " leaves it.
  [ "$where$answer" = editabort ] && lines="$lines
key Tab
key Enter"
  if [ "$where" = start ]; then
    python3 "$locks" start "$mode" "$seconds" hold.log || exit 1
    # Given up at start-up, the program ends there.
    { [ -n "$lines" ] && printf '%s\n' "$lines"
      [ "$answer" = abort ] || printf 'expect in der Gegend sind auch:\n%s\n' "$ende"; } > row.vs
  else
    command_script "$where" "run python3 $locks start $mode $seconds hold.log" "$lines" > row.vs
  fi
  "$VEMO_SCRIPT" row.vs > row.out 2>&1
  echo $? > status
  # What is stored once the other program has let go.
  for _ in $(seq 200); do grep -q done hold.log && break; sleep 0.05; done
}

for r in "${rows[@]}"; do
  # shellcheck disable=SC2086 # the row's fields
  (run_row $r) &
done
wait

for r in "${rows[@]}"; do
  read -r row where mode seconds answer want_status want <<< "$r"
  cd "$work/$row" || fail "$row: no directory"
  what="$row ($mode lock for $seconds s at $where)"
  grep -q done hold.log || fail "$what: the other program did not end: $(cat hold.log)"
  [ "$(cat status)" = "$want_status" ] || fail "$what: exit status $(cat status): $(cat row.out)"
  ! grep -q "Kritischer Fehler" row.out ./*.txt 2> /dev/null || fail "$what: a critical error"
  if [ "$answer" = - ]; then
    [ ! -e question.txt ] || fail "$what: asked"
  else
    grep -q " Wiederholen " question.txt && grep -q "   Abbruch   " question.txt ||
      fail "$what: no question with both buttons"
  fi
  [ "$(python3 -c 'import sqlite3; print(sqlite3.connect("C1.MDB").execute(
      "PRAGMA integrity_check").fetchone()[0])')" = ok ] || fail "$what: C1.MDB is damaged"
  case $where in
    ascii | dbf) [ "$(counter)" = "$want" ] || fail "$what: the counter is \"$(counter)\", not $want" ;;
    edit) [ "$(name)" = "$want" ] || fail "$what: the name is \"$(name)\", not $want" ;;
  esac
done
echo "ok"
