#!/bin/bash
# Names that are no regular files, by keyboard alone: a named pipe or a link to a device
# chosen as a list or a map is refused at once with the command's message (no wait, no
# report) and the program takes the next key; the same as the standard map starts to the
# map screen; a picture of gigabytes is refused before it is read; Esc stops a long list
# and leaves the hit counters as they were.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
mkdir good
cp STANDARD.KTE STANDARD.PCX good/

# The main menu's Ende, from the map screen.
ende='key Enter
expect Haupt-Menü
key Tab 4
key Enter'

# The file menu's entry ENTRY (0 ASCII, 1 DBF) with NAME typed into the file selector.
choose_list() {
  printf 'expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\nkey Tab 2\nkey Enter\n'
  printf 'expect Datei-Menü\n'
  [ "$1" -eq 1 ] && printf 'key Tab\n'
  printf 'key Enter\nexpect Orte zeigen\nkey Home\nkey Delete 32\ntype %s\nkey Enter\n' "$2"
}
# "Karte laden" of NAME.
choose_map() {
  printf 'expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Enter\n'
  printf 'expect Orte-Menü\nkey Tab 7\nkey Enter\nexpect Karte laden\nkey Home\nkey Delete 32\n'
  printf 'type %s\nkey Enter\n' "$1"
}

# run_within SECONDS WHAT SCRIPT: the run ends normally (through Ende) within SECONDS.
run_within() {
  local start=$(date +%s%N)
  timeout 20 "$VEMO_SCRIPT" "$3" > out.txt 2>&1
  status=$?
  local ms=$((($(date +%s%N) - start) / 1000000))
  [ $status -ne 124 ] || fail "$2: the program still waits after 20 s"
  [ $status -eq 0 ] || fail "$2: exit status $status: $(head -c 2000 out.txt)"
  lacks out.txt "Kritischer Fehler"
  [ $ms -le $(($1 * 1000)) ] || fail "$2: took $ms ms"
  echo "$2: $ms ms"
}

# A refused list or map: its message, OK, and then the menu opens on the next key.
refused() {  # WHAT MESSAGE, the choosing lines on standard input
  { cat; printf 'expect %s\nkey Enter\nexpect in der Gegend sind auch:\n%s\n' "$2" "$ende"; } > refused.vs
  run_within 5 "$1" refused.vs
}

mkfifo LISTE.TXT LISTE.DBF K.KTE
choose_list 0 LISTE.TXT | refused "a pipe as LISTE.TXT" "Fehler: LISTE.TXT"
choose_list 1 LISTE.DBF | refused "a pipe as LISTE.DBF" "Fehler bei OpenDBF"
choose_map K.KTE | refused "a pipe as K.KTE" "Fehler: K.KTE"
rm LISTE.TXT K.KTE
ln -s /dev/zero LISTE.TXT
choose_list 0 LISTE.TXT | refused "LISTE.TXT linked to /dev/zero" "Fehler: LISTE.TXT"
cp good/STANDARD.KTE K.KTE
mkfifo K.PCX
choose_map K.KTE | refused "a pipe as K.PCX" "Fehler: K.PCX"

# A picture whose header is the standard map's, made 2 GiB long by a hole.
cp good/STANDARD.KTE P.KTE
head -c 128 good/STANDARD.PCX > P.PCX
truncate -s 2G P.PCX
choose_map P.KTE | refused "a sparse picture of 2 GiB" "Fehler: P.PCX"
# The refusal itself, timed alone: the session without it takes as long as before.
printf 'expect in der Gegend sind auch:\n%s\n' "$ende" > plain.vs
start=$(date +%s%N)
"$VEMO_SCRIPT" plain.vs > /dev/null 2>&1
plain=$((($(date +%s%N) - start) / 1000000))
start=$(date +%s%N)
"$VEMO_SCRIPT" refused.vs > /dev/null 2>&1
sparse=$((($(date +%s%N) - start) / 1000000))
[ $((sparse - plain)) -le 1000 ] || fail "the sparse picture took $((sparse - plain)) ms to refuse"

# The standard map as a pipe or a device: its message at start-up, then the map screen.
for case in "pipe STANDARD.KTE" "pipe STANDARD.PCX" "zero STANDARD.PCX"; do
  set -- $case
  rm -f STANDARD.KTE STANDARD.PCX C1.PDT  # cp would write into a pipe left by the last case
  cp good/* .
  rm "$2"
  if [ "$1" = pipe ]; then mkfifo "$2"; else ln -s /dev/zero "$2"; fi
  printf 'expect Fehler: %s\nkey Enter\nexpect in der Gegend sind auch:\n%s\n' "$2" "$ende" > start.vs
  run_within 5 "$2 as a $1 at start-up" start.vs
done
rm -f STANDARD.KTE STANDARD.PCX
cp good/* .

# Esc while a long list is read: the import stops, and with "Statistik" on no counter
# changes. Three megabytes of Dresden's code, Dresden's counter set beforehand.
printf '\x01\x00' | dd of=C1.PDT bs=1 seek=85 conv=notrunc status=none
sql C1.MDB "UPDATE DORTE SET F7 = CAST(' 7        ' AS BLOB)"
rm LISTE.TXT
python3 -c 'open("LISTE.TXT", "w").write("01067\n" * 500000)'
{
  choose_list 0 LISTE.TXT
  printf 'expect Orte aus Datei\nkey Esc\nexpect in der Gegend sind auch:\n%s\n' "$ende"
} > stop.vs
run_within 10 "Esc during a long list" stop.vs
counters=$(python3 -c 'import sqlite3
print(sqlite3.connect("C1.MDB").execute("SELECT COUNT(*) FROM DORTE WHERE F7 != CAST(\" 7        \" AS BLOB)").fetchone()[0])')
[ "$counters" = 0 ] || fail "Esc during a list: $counters counters changed"
echo "ok"
