#!/bin/bash
# "Tourenplanung" without a mouse from the places menu: Enter fixes the start at
# (175, 175), five steps right and Enter fix the first segment, the "KM" window counts
# down for the second, two presses of Esc end the measurement and the map is as before.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

cat > route.vs <<'EOF2'
screenshot before.png
key Enter
expect Haupt-Menü
key Enter
expect Orte-Menü
key Tab
key Tab
key Enter
expect RETURN drücken.
key Enter
expect  noch 44 Teilstrecken.
key Right
key Right
key Right
key Right
key Right
expect   10
key Enter
expect  noch 43 Teilstrecken.
textdump second.txt
key Esc
key Esc
screenshot after.png
EOF2

"$VEMO_SCRIPT" --no-mouse route.vs > out.txt 2>&1
status=$?
[ $status -eq 3 ] || fail "route script exited $status: $(cat out.txt)"
# The "KM" window's interior: screen rows 24 and 25 from column 52.
python3 - <<'PY' || fail "the KM window does not show the second segment and a total of 10"
rows = open("second.txt", encoding="utf-8").read().split("\n")
assert rows[23][51:73] == " noch 43 Teilstrecken.", rows[23]
assert rows[24][51:73].rstrip() == " 10", rows[24]
PY
[ -f after.png ] || fail "no picture after the measurement"
cmp -s before.png after.png || fail "the map is not as before after the measurement"
echo "ok"
