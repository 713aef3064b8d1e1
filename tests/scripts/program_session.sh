#!/bin/bash
# One whole session through vemo-script, keyboard only: start, browse with wrap-around,
# draw land, rivers, roads and places, zoom, reset and end with "Ende"; then the
# settings file holds the current postal code.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
rm -f ./*.png ./*.txt

# The main menu: Enter on the menu button. The map menu: its second entry.
map_menu='key Enter
key Tab
key Enter'

cat > session.vs <<EOF2
textdump start.txt
# previous on the lowest postal code wraps to the highest, next wraps back
key Tab
key Enter
textdump previous.txt
key Tab
key Enter
textdump next.txt
key Shift+Tab 2
$map_menu
key Enter
screenshot land.png
$map_menu
key Tab 2
key Enter
$map_menu
key Tab 3
key Enter
screenshot layers.png
$map_menu
key Tab
key Enter
key Tab 4
key Enter
screenshot places.png
$map_menu
key Tab 5
key Enter
mouse 60 40 0
mouse 60 40 1
mouse 120 40 1
mouse 160 40 1
mouse 160 40 0
screenshot zoom.png
$map_menu
key Tab 4
key Enter
screenshot reset.png
textdump end.txt
key Enter
key Tab 4
key Enter
EOF2

run_script session.vs
expect_status 0 "session"

has start.txt "01001"  # the first place is the lowest postal code
has previous.txt "99998"  # previous on the lowest code wraps to the highest
has next.txt "01001"  # next on the highest code wraps back to the lowest

# The screen pixel of a position on the home map.
map_px() {
  awk -v lon="$1" -v lat="$2" 'BEGIN {
    printf "%.0f %.0f\n", 2 + (lon - 5.7) * 356 / 9.8, 16 + (55.3 - lat) * 462 / 8.3 }'
}
sea=9 grey=7
expect_pixel land.png $(map_px 7.0 54.6) $sea "North Sea not filled"
expect_pixel land.png $(map_px 13.0 54.85) $sea "Baltic not filled"
for at in "13.4 52.52" "9.5 51.3" "11.6 48.1" "8.7 50.1"; do
  expect_pixel land.png $(map_px $at) $grey "land not filled at $at"
done
[ "$(pixels land.png 1 100)" != $grey ] || fail "the land colour outside the viewport"
expect_pixel reset.png $(map_px 7.0 54.6) $sea "reset did not draw the home window"

# A grid over the map viewport: the zoomed coast window has sea, and differs from the
# whole map.
grid=()
for ((x = 4; x < 358; x += 8)); do
  for ((y = 18; y < 478; y += 8)); do grid+=($x $y); done
done
mapfile -t zoomed < <(pixels zoom.png "${grid[@]}")
mapfile -t whole < <(pixels land.png "${grid[@]}")
[ ${#zoomed[@]} -eq $((${#grid[@]} / 2)) ] || fail "cannot read zoom.png"
sea_cells=0 changed=0
for i in "${!zoomed[@]}"; do
  [ "${zoomed[$i]}" = $sea ] && sea_cells=$((sea_cells + 1))
  [ "${zoomed[$i]}" != "${whole[$i]}" ] && changed=$((changed + 1))
done
[ $sea_cells -gt 100 ] || fail "no sea in the zoomed coast window ($sea_cells grid points)"
[ $changed -gt 500 ] || fail "zoom did not change the map ($changed grid points)"

# "Ende" leaves the current postal code in characters 20-25 of the delimiter text.
[ "$(stat -c %s C1.PDT)" -eq 128 ] || fail "C1.PDT is $(stat -c %s C1.PDT) bytes, not 128"
[ "$(bytes_at C1.PDT 91 1)" = ";" ] || fail "C1.PDT lost the delimiter"
[ "$(bytes_at C1.PDT 110 6)" = "01001 " ] ||
  fail "C1.PDT holds \"$(bytes_at C1.PDT 110 6)\", not the current postal code"
echo "ok"
