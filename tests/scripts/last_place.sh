#!/bin/bash
# A run that ends with "Ende" on a place starts the next run on that place: the postal
# code stored in the settings file is sought at start-up, and browsing goes on from it.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT "$work"/*.png "$work"/*.txt
cd "$work"

# The main menu's "Ende", with the focus on the menu button (field 1 of the button bar).
ende='key Enter
expect Ende
key Tab
key Tab
key Tab
key Tab
key Enter'

# The first run: the fourth postal code is 01099; next place three times, then "Ende".
cat > first.vs <<EOF2
expect 01067
key Tab
key Tab
key Enter
key Enter
key Enter
expect 01099
key Shift+Tab
key Shift+Tab
$ende
EOF2
"$VEMO_SCRIPT" first.vs 2> err.txt || fail "first run exited $?: $(cat err.txt)"
python3 - <<'PY' || fail "C1.PDT does not hold 01099"
data = open("C1.PDT", "rb").read()
assert data[91 + 19:91 + 25] == b"01099 ", data[91:121]
PY

# The second run starts on 01099; the previous place from there is 01097.
cat > second.vs <<EOF2
textdump start.txt
key Tab
key Enter
expect 01097
textdump previous.txt
key Shift+Tab
$ende
EOF2
"$VEMO_SCRIPT" second.vs 2> err.txt || fail "second run exited $?: $(cat err.txt)"
sed -n 3p start.txt | grep -q "01099" || fail "the second run did not start on 01099: $(sed -n 2,4p start.txt)"
sed -n 3p previous.txt | grep -q "01097" || fail "previous from the start place is not 01097"
python3 - <<'PY' || fail "C1.PDT does not hold 01097 after the second run"
data = open("C1.PDT", "rb").read()
assert data[91 + 19:91 + 25] == b"01097 ", data[91:121]
PY
echo "ok"
