#!/bin/bash
# A place table without rows (every place deleted in the editor, or a table from
# elsewhere) still gives the map screen: no current place and an empty place window,
# browsing does nothing, "Ort suchen" and "Ort aussuchen" find nothing and end normally
# whatever the user does in them, and "Ende" ends the run normally, so that the user is
# never locked out.
. "$(dirname "$0")/lib.sh"
enter_run_copy
sql C1.MDB "DELETE FROM DORTE;"

# Lines that open "Ort suchen" (search 0) or "Ort aussuchen" (search 1) from the map screen.
places_command() {
  printf 'expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\nkey Enter\n'
  printf 'expect Ort aussuchen\n'
  [ "$1" -eq 1 ] && printf 'key Tab\n'
  printf 'key Enter\n'
}

{
  echo "expect in der Gegend sind auch:"
  echo "textdump start.txt"
  echo "key Tab"
  echo "key Enter"
  echo "key Tab"
  echo "key Enter"
  echo "textdump browsed.txt"
  echo "key Shift+Tab 2"
  # "Ort suchen": Esc at once; a search by name, one by code, then cancel.
  places_command 0
  echo "expect Ort suchen und anzeigen"
  echo "key Esc"
  places_command 0
  echo "expect Ort suchen und anzeigen"
  echo "type berlin"
  echo "key Enter"
  echo "expect Ort suchen und anzeigen"
  echo "type 10115"
  echo "key Enter"
  echo "expect Ort suchen und anzeigen"
  echo "key Tab 2"
  echo "key Enter"
  # "Ort aussuchen": OK on the empty list, then cancel.
  places_command 1
  echo "expect Aussuchen"
  echo "key Tab 3"
  echo "key Enter"
  places_command 1
  echo "expect Aussuchen"
  echo "key Tab 4"
  echo "key Enter"
  echo "expect in der Gegend sind auch:"
  echo "textdump searched.txt"
  echo "key Enter"
  echo "expect Ende"
  echo "key Tab 4"
  echo "key Enter"
} > empty.vs
run_script empty.vs
expect_status 0 "a run on an empty place table"
for dump in start.txt browsed.txt searched.txt; do
  lacks $dump "Kritischer Fehler"
  has $dump "in der Gegend sind auch:"
  # The place window (rows 3-5 of the dump) is empty: no code, no name, no status.
  for row in 3 4 5; do
    [ -z "$(cell $dump 47 $row 33 | tr -d ' ')" ] || fail "$dump: place window row $row not empty"
  done
done
[ "$(stat -c %s C1.PDT)" -eq 128 ] || fail "C1.PDT is not complete"
echo "ok"
