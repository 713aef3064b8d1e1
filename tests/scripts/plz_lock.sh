#!/bin/bash
# vemo-plz and another program's lock on C1.MDB: a write transaction does not keep it
# from reading; an exclusive lock held 3 s is waited for; one held 12 s ends it after
# about 10 s with "the place table ... is in use by another program" and exit status 1.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
plz="$(dirname "$VEMO_SCRIPT")/vemo-plz"
locks="$VEMO_SOURCE_DIR/tests/scripts/locks.py"
printf 'M\xc3\xbcller;Hauptstr. 5;01067;Dresden\r\n' > KUNDEN.TXT

for lock in "write 3 0" "exclusive 3 0" "exclusive 12 1"; do
  read -r mode seconds want <<< "$lock"
  python3 "$locks" start "$mode" "$seconds" hold.log || fail "no $mode lock"
  start=$(date +%s)
  "$plz" KUNDEN.TXT > out.csv 2> plz.err
  status=$? took=$(($(date +%s) - start))
  what="a $mode lock for $seconds s"
  [ "$status" -eq "$want" ] || fail "$what: status $status: $(cat plz.err)"
  if [ "$want" -eq 0 ]; then
    grep -q "01067" out.csv || fail "$what: 01067 not found: $(cat out.csv)"
  else
    grep -q "the place table .*C1.MDB is in use by another program" plz.err ||
      fail "$what: said \"$(cat plz.err)\""
    [ "$took" -ge 9 ] && [ "$took" -le 13 ] || fail "$what: gave up after $took s"
  fi
  for _ in $(seq 400); do grep -q done hold.log && break; sleep 0.05; done
done
echo "ok"
