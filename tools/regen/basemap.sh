#!/usr/bin/env bash
# Regenerates assets/dland.tsv and assets/driver.tsv from GSHHG 2.3.7 at high resolution
# through Debian's gmt with gmt-gshhg-high (tools/setup.sh --tools). Not part of the
# normal build. Needs python3 and a C++ compiler for the seed checker.
#   tools/regen/basemap.sh [WORKDIR]
# Steps: dump shores, national borders and rivers over a box wider than the home
# window; join the dump's pieces and clip them to the box; place the sea seeds and check
# them against land/water masks of the home window, a few zoomed coastal windows and
# every zoom window of a sweep over the coasts and lakes; write the assets only when no
# seed fills land in any of these windows.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

box=(5.0 16.2 46.5 55.8)  # west east south north
region="-R${box[0]}/${box[1]}/${box[2]}/${box[3]}"
shore_cmd="gmt coast $region -Dh -W -M"
border_cmd="gmt coast $region -Dh -N1 -M"
river_cmd="gmt coast $region -Dh -I1 -I2 -M"

$shore_cmd >shore.dump
$border_cmd >border.dump
$river_cmd >river.dump
for k in shore border river; do
  python3 "$here/joinpieces.py" "$k.dump" "${box[@]}" >"$k.lines" 2>"$k.count"
  cat "$k.count" >&2
done

# Polylines as table rows: "1" starts a polyline, "0" marks each further vertex.
to_rows() { awk -F'\t' '/^>/ { start = 1; next } { printf "%s\t%s\t%s\n", (start ? "1" : "0"), $1, $2; start = 0 }' "$@"; }
to_rows shore.lines border.lines >land.rows
to_rows river.lines >river.rows

# Windows the seeds are placed for and checked in: NAME WEST NORTH EAST SOUTH, then
# "place" (its water areas get seeds) or "check" (it only checks the seeds).
cat >windows.list <<'W'
home       5.7   55.3  15.5  47.0  place
kielbay    9.8   54.8  11.0  54.2  place
ruegen     12.8  54.8  14.0  54.0  place
wadden_e   6.8   54.0   9.0  53.3  place
wadden_n   7.9   55.1   9.1  54.2  place
flensburg  9.3   55.0  10.2  54.5  place
haff       13.6  54.2  14.8  53.5  place
bodensee   8.8   47.9   9.9  47.4  place
elbe       8.6   54.0  10.1  53.4  check
jade       7.9   53.8   8.6  53.3  check
fehmarn    10.8  54.6  11.5  54.3  check
sylt       8.2   55.1   8.6  54.7  check
usedom     13.7  54.2  14.3  53.8  check
luebeck    10.6  54.2  11.2  53.8  check
coast      7.0   55.0  12.0  53.0  check
baltic     10.0  55.3  15.0  53.5  check
W
: >windows.txt
# A grid one pixel wider on each side than the viewport, one node per pixel: the nodes on
# the edge of grdlandmask's region count as land wherever a polygon is cut there, so the
# outer ring is cut off again by the checker. Arguments: NAME WEST NORTH EAST SOUTH.
make_mask() {
  local wider
  wider=$(awk -v w=$2 -v n=$3 -v e=$4 -v s=$5 'BEGIN {
    dx = (e - w) / 356; dy = (n - s) / 462
    printf "-R%.10f/%.10f/%.10f/%.10f", w - dx, e + dx, s - dy, n + dy }')
  gmt grdlandmask $wider -I359+n/465+n -Dh -N0/1/0/1/0 -G"mask_$1.nc"
  gmt grd2xyz "mask_$1.nc" -ZTLu >"mask_$1.bin"
  rm -f "mask_$1.nc"
}
export -f make_mask
while read -r name west north east south use; do
  make_mask "$name" "$west" "$north" "$east" "$south"
  echo "$name $west $north $east $south $work/mask_$name.bin $use" >>windows.txt
done <windows.list

# The checker draws with the program's own code: it is built from the source tree.
build=${VEMO_BUILD:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target seedcheck -j8 >/dev/null
seedcheck="$build/seedcheck"

# The zoom windows a user makes from the home window along the coasts and lakes, each
# checked too: their masks are made eight at a time. Those of selections at least
# fill_min pixels wide are fill windows: the water the seeds before leave unfilled there
# (narrow Wadden and Bodden water, fjord heads) gets seeds of its own.
fill_min=15
"$seedcheck" sweep mask_home.bin >sweep.list
xargs -P 8 -L 1 bash -c 'make_mask "$@"' _ <sweep.list
awk -v dir="$work" -v min=$fill_min '{
    width = $1; sub(/^[a-z]+/, "", width); sub(/_.*/, "", width)
    print $1, $2, $3, $4, $5, dir "/mask_" $1 ".bin", (width + 0 >= min ? "fill" : "check") }' \
  sweep.list >>windows.txt

# Open-sea candidates: a 0.1 degree grid over the home window, water nodes only.
gmt grdlandmask -R5.7/15.5/47.0/55.3 -I0.1 -Dh -N0/1/0/1/0 -Ggrid.nc
gmt grd2xyz grid.nc | awk '$3 == 0 { print $1, $2 }' >grid.txt

"$seedcheck" place land.rows windows.txt grid.txt >seeds.rows

header() {
  cat <<H
# $1
# Origin: GSHHG 2.3.7 (Wessel & Smith), high resolution, through Debian's gmt with
# gmt-gshhg-high. Licence: LGPL 3 (GNU Lesser General Public License, version 3).
# Made by tools/regen/basemap.sh with:
H
  shift
  for c in "$@"; do echo "#   $c"; done
  cat <<H
# The dump's pieces are joined where one ends at the next one's start and clipped to
# the box ${box[*]} (west east south north); coordinates in degrees, 4 decimals.
# Columns: TYP<TAB>LAENGE<TAB>BREITE. TYP "1" starts a polyline, "0" is a further vertex.
H
}

{
  header "Land layer of the base map: coasts, lake shores and national borders, then the sea seeds." \
    "$shore_cmd" "$border_cmd"
  echo "# TYP \"2\" rows are sea seeds with the columns swapped: LAENGE holds the latitude and"
  echo "# BREITE the longitude. They come after every line, one per water area of the home"
  echo "# window and of zoomed coastal windows, then open-sea points at least 3 km offshore,"
  echo "# then one for each water area the zoom windows below (selections $fill_min pixels wide"
  echo "# or more) still leave unfilled, at its pixel farthest from any line."
  echo "# Every seed was checked to fill no land pixel (against gmt grdlandmask -Dh) in these"
  echo "# windows (west north east south; \"place\": its water areas got seeds):"
  sed 's/^/#   /' windows.list
  echo "# and the zoom windows of these selections from the home window (x1 y1 width):"
  awk '/^zoom/ { split($1, f, "_"); sub("zoom", "", f[1]); printf "#   %s %s %s\n", f[2], f[3], f[1] }' sweep.list
  echo "# and $(grep -c '^sweep' sweep.list) zoom windows of selections 15, 30, 60, 120 and 240 pixels wide"
  echo "# with corners half a width apart over the home window, where land meets water."
  echo "# $(cat shore.count)"
  echo "# $(cat border.count)"
  echo "# seeds: $(wc -l <seeds.rows)"
  cat land.rows seeds.rows
} >dland.tsv
{
  header "River layer of the base map: rivers of levels 1 and 2." "$river_cmd"
  echo "# $(cat river.count)"
  cat river.rows
} >driver.tsv

"$seedcheck" check dland.tsv windows.txt | tee check.log
cp dland.tsv driver.tsv "$root/assets/"
echo "written: $root/assets/dland.tsv $root/assets/driver.tsv" >&2
