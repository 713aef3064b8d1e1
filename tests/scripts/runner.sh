#!/bin/bash
# End to end through vemo-script: screenshot and text dump, and a faulty line that
# stops the run before anything happens.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${VEMO_RUN_DIR:-}" ] && [ -d "$VEMO_RUN_DIR" ]; then cp -r "$VEMO_RUN_DIR"/. "$work"/; fi
cd "$work"

printf 'screenshot s.png\ntextdump t.txt\n' > ok.vs
"$VEMO_SCRIPT" ok.vs
status=$?
[ $status -eq 0 ] || [ $status -eq 3 ] || fail "screenshot script exited $status"
[ -f s.png ] || fail "no screenshot"
python3 - <<'PY' || fail "screenshot is not a 640 x 480 PNG"
import struct, sys
data = open("s.png", "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
assert struct.unpack(">II", data[16:24]) == (640, 480)
PY
python3 - <<'PY' || fail "text dump is not 34 lines of 80 characters"
lines = open("t.txt", encoding="utf-8").read().split("\n")
assert lines[-1] == "" and len(lines) == 35
assert all(len(line) == 80 for line in lines[:-1])
PY

printf 'screenshot bad.png\nkey Zz\n' > bad.vs
"$VEMO_SCRIPT" bad.vs 2> err.txt
status=$?
[ $status -eq 2 ] || fail "faulty script exited $status"
grep -q "line 2" err.txt || fail "error does not name line 2: $(cat err.txt)"
[ ! -e bad.png ] || fail "faulty script still wrote its screenshot"

# expect: the map screen comes, the menu opens on Enter; text that never comes fails the
# run with status 4 naming its line.
printf 'expect in der Gegend sind auch:\nkey Enter\nexpect Haupt-Menü\ntextdump menu.txt\nexpect Nirgendwo\nkey Esc\n' > expect.vs
"$VEMO_SCRIPT" expect.vs 2> err.txt
status=$?
[ $status -eq 4 ] || fail "unmet expect exited $status"
grep -q "line 5: expect \"Nirgendwo\"" err.txt || fail "error does not name line 5: $(head -1 err.txt)"
grep -q "Haupt-Menü" menu.txt || fail "the line after a met expect did not run"

"$VEMO_SCRIPT" --display nonsense ok.vs 2> /dev/null
[ $? -eq 2 ] || fail "unknown display name accepted"
echo "ok"
