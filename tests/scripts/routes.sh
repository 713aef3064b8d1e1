#!/bin/bash
# "Tourenplanung" from the places menu. Without a mouse: Enter fixes the start at
# (175, 175), five steps right and Enter fix the first segment, the "KM" window counts
# down for the second, two presses of Esc end the measurement and the map is as before.
# With a mouse: a press sets the start, a left click fixes a segment, one right click
# ends the measurement, and the map is as before, without the place pointer.
. "$(dirname "$0")/lib.sh" || exit 1

enter_run_copy

cat > route.vs <<'EOF2'
screenshot before.png
key Enter
expect Haupt-Menü
key Enter
expect Orte-Menü
key Tab 2
key Enter
expect RETURN drücken.
key Enter
expect  noch 44 Teilstrecken.
key Right 5
expect   10
key Enter
expect  noch 43 Teilstrecken.
textdump second.txt
key Esc 2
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
cat > mouse.vs <<'EOF2'
screenshot before_mouse.png
key Enter
expect Haupt-Menü
key Enter
expect Orte-Menü
key Tab 2
key Enter
expect linke Taste drücken.
mouse 100 100 0
mouse 100 100 1
mouse 100 100 0
expect  noch 44 Teilstrecken.
mouse 136 100 0
mouse 136 100 1
mouse 136 100 0
expect  noch 43 Teilstrecken.
mouse 136 150 0
textdump second_mouse.txt
mouse 136 150 2
mouse 136 150 0
screenshot after_mouse.png
EOF2
"$VEMO_SCRIPT" mouse.vs > out.txt 2>&1
status=$?
[ $status -eq 3 ] || fail "mouse route script exited $status: $(cat out.txt)"
python3 - <<'PY' || fail "the KM window does not show the mouse route"
rows = open("second_mouse.txt", encoding="utf-8").read().split("\n")
assert rows[24][51:73].rstrip() == " 69", rows[24]
assert rows[25][51:73].rstrip() == " 101", rows[25]
PY
cmp -s before_mouse.png after_mouse.png || fail "the map is not as before after the mouse route"
echo "ok"
