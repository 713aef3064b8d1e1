#!/bin/bash
# "Ort aussuchen" on the bundled data with the keyboard alone: the chooser opens with the
# A places, and at letter O the pick list scrolls to the places whose names begin with Ö.
. "$(dirname "$0")/lib.sh"
enter_run_copy

{
  printf 'key Enter\nexpect Handbuch (Hilfe)\nkey Enter\nexpect Ort aussuchen\nkey Tab\nkey Enter\n'
  printf 'expect ABCDEFGHIJKLMNOPQRSTUVWXYZ\ntextdump a.txt\n'
  for i in $(seq 14); do printf 'key Right\n'; done
  printf 'key Tab\nkey Enter\nkey Tab\n'
  for i in $(seq -w 0 24); do printf 'textdump o%s.txt\nkey PgDn\n' "$i"; done
  printf 'key Tab\nkey Tab\nkey Enter\nexpect in der Gegend sind auch:\ntextdump after.txt\n'
} > chooser.vs
run_script chooser.vs
expect_status 3 "chooser session"

# The pick list: rows 9-12 of the screen (rows 4-7 of the window's interior).
listRows() { sed -n '9,12p' "$1"; }
listRows a.txt | grep -q " Aach" || fail "the chooser did not open with the A places: $(listRows a.txt)"
listRows o00.txt | grep -q " Ob" || fail "letter O does not list Ober...: $(listRows o00.txt)"
found=""
for f in o*.txt; do
  if listRows "$f" | grep -q " Ö[a-zäöüß]"; then found=$f; break; fi
done
[ -n "$found" ] || fail "no place beginning with Ö under O"
listRows "$found" | grep -q " A[a-z]" && fail "A names left in the O list"
lacks after.txt "Aussuchen"
echo "ok"
