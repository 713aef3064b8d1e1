#!/bin/bash
# Zooming into land far from the sea keeps the land colour but for its lakes: a keyboard
# selection over central Thuringia, from (187, 246) to (228, 300) of the home map, near
# the Bleiloch and Hohenwarte reservoirs whose narrow water once drew sea seeds that
# flooded the land.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

# The first corner starts at (100, 100): 87 right and 146 down with steps of 5 and 1;
# then 41 pixels wider, the height following from the width.
keys() { for ((i = 0; i < $2; i++)); do echo "key $1"; done; }
{
  echo 'key Enter'  # main menu
  echo 'key Tab'
  echo 'key Enter'  # the map menu
  echo 'key Tab'
  echo 'key Tab'
  echo 'key Tab'
  echo 'key Tab'
  echo 'key Tab'
  echo 'key Enter'  # "Karte zoomen"
  echo 'key Space'
  keys Right 17
  keys Down 29
  echo 'key Space'
  keys Right 2
  keys Down 1
  echo 'key Enter'
  keys Right 41
  echo 'key Enter'
  echo 'screenshot zoom.png'
} > zoom.vs
run_script --no-mouse zoom.vs
expect_status 3 "the zoom"

sea=9 grey=7
grid=()
for ((x = 4; x < 358; x += 6)); do
  for ((y = 18; y < 478; y += 6)); do grid+=($x $y); done
done
mapfile -t got < <(pixels zoom.png "${grid[@]}")
[ ${#got[@]} -eq $((${#grid[@]} / 2)) ] || fail "cannot read zoom.png"
land=0 flooded=0
for c in "${got[@]}"; do
  [ "$c" = $grey ] && land=$((land + 1))
  [ "$c" = $sea ] && flooded=$((flooded + 1))
done
# The reservoirs' own water is in the sea colour now, a few grid points; a flood of the
# land would be thousands.
[ $flooded -le $((${#got[@]} / 100)) ] ||
  fail "the zoomed Thuringian map has $flooded grid points in the sea colour"
[ $land -gt $((${#got[@]} * 9 / 10)) ] ||
  fail "only $land of ${#got[@]} grid points in the land colour"
echo "ok"
