#!/bin/bash
# vemo-plz writes nothing, so it reads a place table it may not write: C1.MDB of mode 444
# read by another user (as root the script takes the user "nobody"), and a table on a
# read-only mount (where the script may mount, as root); both find 01067. A settings file
# that is a named pipe or a link to /dev/zero is refused within 2 s with a message and
# exit status 1, as the program refuses them.
. "$(dirname "$0")/lib.sh" || exit 1
plz="$(cd "$(dirname "$VEMO_SCRIPT")" && pwd)/vemo-plz"

enter_run_copy
printf 'Meier;01067\r\n' > LISTE
finds_01067() {  # $1: what is tried; the rest: the command
  local what=$1
  shift
  "$@" > "out.csv" 2> "err.txt" || fail "$what: exit status $?: $(cat err.txt)"
  grep -q ',exact,01067,Dresden,' out.csv || fail "$what: $(cat out.csv)"
}

chmod 444 C1.MDB
if [ "$(id -u)" -eq 0 ]; then
  # The user nobody must reach the directory and the tool.
  chmod 755 "$work"
  if setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$plz"; then
    finds_01067 "mode 444 as nobody" setpriv --reuid=nobody --regid=nogroup --clear-groups \
      "$plz" --db "$work/C1.MDB" "$work/LISTE"
  else
    echo "mode 444 as another user skipped: nobody cannot reach $plz"
  fi
else
  finds_01067 "mode 444" "$plz" LISTE
fi
chmod 644 C1.MDB

if [ "$(id -u)" -eq 0 ] && mkdir ro && mount --bind "$work" ro 2> /dev/null; then
  trap 'umount "$work/ro" 2> /dev/null; rm -rf "$work"' EXIT
  if mount -o remount,bind,ro "$work/ro" 2> /dev/null; then
    touch ro/probe 2> /dev/null && fail "the read-only mount takes writes"
    finds_01067 "a read-only mount" "$plz" --db ro/C1.MDB ro/LISTE
  else
    echo "the read-only mount skipped: cannot remount read-only here"
  fi
  umount "$work/ro"
else
  echo "the read-only mount skipped: not root, or no bind mount here"
fi

refused_in_time() {  # $1: what the settings file is
  local start end status
  start=$(date +%s%N)
  timeout 5 "$plz" LISTE > out.csv 2> err.txt
  status=$?
  end=$(date +%s%N)
  [ $(((end - start) / 1000000)) -lt 2000 ] || fail "$1: took $(((end - start) / 1000000)) ms"
  [ "$status" -eq 1 ] || fail "$1: exit status $status"
  grep -q "cannot read the settings file" err.txt || fail "$1: said \"$(cat err.txt)\""
  [ -s out.csv ] && fail "$1: wrote $(head -c 200 out.csv)"
  rm C1.PDT
}
mkfifo C1.PDT
refused_in_time "a named pipe"
ln -s /dev/zero C1.PDT
refused_in_time "a link to /dev/zero"
echo "ok"
