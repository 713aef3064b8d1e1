#!/bin/bash
# Two programs saving the map NEU follow each other: while another program holds the
# name's lock (NEU.KTE~vemo.lock) and renames its own pair with 2 s between the picture
# and the record, "Karte speichern" as NEU (over the other's picture: "ok") waits, and the pair is then Vemo's picture and
# Vemo's record, never one program's picture beside the other's record. No lock file is
# left afterwards. A link planted under the lock's name is never followed: the save of
# that name fails with its message and changes nothing.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

python3 - > other.log 2>&1 <<'PY' &
import fcntl, os, time
# The other program: the same lock as Vemo's (flock, removed before it is let go).
fd = os.open("NEU.KTE~vemo.lock", os.O_RDWR | os.O_CREAT, 0o644)
fcntl.flock(fd, fcntl.LOCK_EX)
print("locked", flush=True)
open("NEU.PCX~other", "wb").write(b"other picture")
open("NEU.KTE~other", "wb").write(b"O" * 128)
os.rename("NEU.PCX~other", "NEU.PCX")
time.sleep(2)
os.rename("NEU.KTE~other", "NEU.KTE")
os.unlink("NEU.KTE~vemo.lock")
os.close(fd)
print("done", flush=True)
PY
for _ in $(seq 100); do grep -q locked other.log && break; sleep 0.05; done
grep -q locked other.log || fail "the other program took no lock: $(cat other.log)"

cat > save.vs <<'EOF2'
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
key Tab 6
key Enter
expect (ohne Erweiterung)
type NEU
key Tab 2
key Enter
expect Kann sie UEBERSCHRIEBEN werden?
key Shift+Tab
key Enter
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab 4
key Enter
EOF2
run_script save.vs
expect_status 0 "save as NEU"
wait
has other.log done
cmp -s <(head -c 4 NEU.PCX) <(head -c 4 STANDARD.PCX) || fail "NEU.PCX is not Vemo's picture"
[ "$(head -c 1 NEU.KTE)" != O ] || fail "NEU.KTE is the other program's record beside Vemo's picture"
[ "$(stat -c %s NEU.KTE)" -eq 128 ] || fail "NEU.KTE was not saved"
[ ! -e NEU.KTE~vemo.lock ] || fail "the lock file was left"

printf 'mine' > own.txt
ln -s "$work/own.txt" ZWEI.KTE~vemo.lock
{
  sed -n '1,/^type NEU$/p' save.vs | sed 's/^type NEU$/type ZWEI/'
  printf 'key Tab 2\nkey Enter\nexpect nicht gespeichert !\ntextdump failed.txt\nkey Enter\n'
  tail -n 5 save.vs
} > link.vs
run_script link.vs
expect_status 0 "save as ZWEI with a link at its lock"
has failed.txt "Fehler: ZWEI.KTE nicht gespeichert !"
[ "$(cat own.txt)" = mine ] || fail "written through the link at the lock's name"
[ ! -e ZWEI.PCX ] && [ ! -e ZWEI.KTE ] || fail "a pair saved beside the planted link"
ls | grep -q '^ZWEI.*~vemo\.[0-9]' && fail "temporaries left: $(ls | grep ZWEI)"
echo "ok"
