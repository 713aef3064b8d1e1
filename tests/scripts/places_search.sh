#!/bin/bash
# "Ort suchen" on the bundled data with the keyboard alone: 01067 shows Dresden under the
# "zeigen" frame, münchen a place whose name begins with München, and after Esc the map
# screen is back.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

cat > search.vs <<'EOF2'
key Enter
expect Orte suchen und anzeigen, Tourenplanung
key Enter
expect Ort aussuchen
key Enter
expect Ort suchen und anzeigen
textdump dialog.txt
type 01067
key Enter
expect zeigen
textdump dresden.txt
key a
expect Ort suchen und anzeigen
type münchen
key Enter
expect zeigen
textdump muenchen.txt
key a
expect Ort suchen und anzeigen
key Esc
expect in der Gegend sind auch:
textdump after.txt
EOF2
"$VEMO_SCRIPT" search.vs 2> err.txt
status=$?
[ $status -eq 3 ] || fail "search session exited $status: $(cat err.txt)"

# Characters `length` of screen row `row` from column `column` (all from 1).
cells() { python3 -c "import sys; l = open(sys.argv[1], encoding='utf-8').read().split('\n'); r, c, n = map(int, sys.argv[2:]); print(l[r - 1][c - 1:c - 1 + n])" "$@"; }

grep -q "Ort suchen und anzeigen" dialog.txt || fail "no search dialog"
grep -q "Ort / PLZ :" dialog.txt || fail "no search field"
[ "$(cells dresden.txt 2 46 35 | grep -c zeigen)" = 1 ] || fail "no zeigen frame: $(cells dresden.txt 2 46 35)"
[ "$(cells dresden.txt 3 49 6)" = "01067 " ] || fail "code: $(cells dresden.txt 3 49 6)"
[ "$(cells dresden.txt 4 49 20)" = "Dresden             " ] || fail "name: $(cells dresden.txt 4 49 20)"
case "$(cells muenchen.txt 4 49 20)" in
  München*) ;;
  *) fail "münchen shows $(cells muenchen.txt 4 49 20)" ;;
esac
grep -q "zeigen" after.txt && fail "zeigen frame still shown"
grep -q "Ort suchen und anzeigen" after.txt && fail "dialog still shown"
grep -q "in der Gegend sind auch:" after.txt || fail "map screen not back"
[ "$(cells after.txt 4 49 7)" = "München" ] || fail "current place after the search: $(cells after.txt 4 49 20)"
echo "ok"
