#!/usr/bin/env bash
# Regenerates assets/dland.tsv and assets/driver.tsv from GSHHG 2.3.7 at high resolution
# through Debian's gmt with gmt-gshhg-high (tools/setup.sh --tools). Not part of the
# normal build. Needs python3 and a C++ compiler for the seed checker.
#   tools/regen/basemap.sh [--rivers] [WORKDIR]
# With --rivers only assets/driver.tsv is written: the river layer is drawn after the sea
# fills and in a colour of its own, so the seeds of the land layer do not depend on it.
# Steps: dump shores, national borders and rivers over a box wider than the home
# window; join the dump's pieces and clip them to the box; check that every shore
# polyline is closed or ends on the box edge; place the sea seeds by the rule below and
# check them against land/water masks of the home window, a few zoomed coastal windows,
# every zoom window of a sweep over the coasts and lakes and random zoom windows one and
# two zooms deep; write the assets only when no seed fills land in any of these windows.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rivers_only=no
if [[ "${1:-}" == "--rivers" ]]; then
  rivers_only=yes
  shift
fi
work=${1:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

box=(5.0 16.2 46.5 55.8)  # west east south north
region="-R${box[0]}/${box[1]}/${box[2]}/${box[3]}"
shore_cmd="gmt coast $region -Dh -W -M"
border_cmd="gmt coast $region -Dh -N1 -M"
river_cmd="gmt coast $region -Dh -I1 -I2 -I3 -M"
river4_cmd="gmt coast $region -Dh -I4 -M"

$shore_cmd >shore.dump
$border_cmd >border.dump
$river_cmd >river.dump
$river4_cmd >river4.dump
for k in shore border river river4; do
  python3 "$here/joinpieces.py" "$k.dump" "${box[@]}" >"$k.lines" 2>"$k.count"
  cat "$k.count" >&2
done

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

# Polylines as table rows: "1" starts a polyline, "0" marks each further vertex.
to_rows() { awk -F'\t' '/^>/ { start = 1; next } { printf "%s\t%s\t%s\n", (start ? "1" : "0"), $1, $2; start = 0 }' "$@"; }
to_rows shore.lines border.lines >land.rows
to_rows river.lines >river.rows
# Germany's outline, for the length of a level-4 river inside Germany.
Rscript -e 'library(maps); m <- map("world", "Germany", fill = TRUE, plot = FALSE)
  write.table(data.frame(m$x, m$y), row.names = FALSE, col.names = FALSE)' >germany.outline
maps_version=$(Rscript -e 'cat(as.character(packageVersion("maps")))')
python3 "$here/pickrivers.py" river4.lines germany.outline >river4.kept 2>river4.count
cat river4.count >&2
to_rows river4.kept >river4.rows

write_rivers() {
  {
    header "River layer of the base map: rivers of levels 1 to 3, and the rivers of level 4 running through Germany for more than 30 km." \
      "$river_cmd" "$river4_cmd (the polylines tools/regen/pickrivers.py keeps)"
    echo "# Level 4 kept where more than 30 km of a river (its polylines with ends within 2 km"
    echo "# of each other) lie inside Germany's outline in the world map of Debian's r-cran-maps"
    echo "# $maps_version (GPL 2):"
    sed '$d; s/^/#   /' river4.count
    echo "# $(cat river.count)"
    echo "# $(tail -n 1 river4.count)"
    cat river.rows river4.rows
  } >driver.tsv
  cp driver.tsv "$root/assets/"
  echo "written: $root/assets/driver.tsv" >&2
}
if [[ $rivers_only == yes ]]; then
  write_rivers
  exit 0
fi

# Every shore polyline must be closed or end on the edge of the box.
build=${VEMO_BUILD:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target seedcheck -j6 >/dev/null
seedcheck="$build/seedcheck"
to_rows shore.lines >shore.rows
"$seedcheck" shores shore.rows "${box[@]}" | tee shores.log

# Windows the seeds are placed for and checked in: NAME WEST NORTH EAST SOUTH, then
# "place" (its water areas get seeds first) or "check" (it only checks the seeds).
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
# Masks of a list of windows (NAME WEST NORTH EAST SOUTH lines), six at a time, and the
# windows with their masks and USE appended to a windows file. Arguments: LIST USE OUT.
masks_for() {
  xargs -P 6 -L 1 bash -c 'make_mask "$@"' _ <"$1"
  awk -v dir="$work" -v use="$2" '{ print $1, $2, $3, $4, $5, dir "/mask_" $1 ".bin", use }' \
    "$1" >>"$3"
}
while read -r name west north east south use; do
  make_mask "$name" "$west" "$north" "$east" "$south"
  echo "$name $west $north $east $south $work/mask_$name.bin $use" >>windows.txt
done <windows.list

# The zoom windows a user makes from the home window along the coasts and lakes: the
# water areas the seeds before leave unfilled there (narrow Wadden and Bodden water,
# fjords, lakes) get seeds of their own where the rule allows one.
"$seedcheck" sweep mask_home.bin >sweep.list
masks_for sweep.list fill windows.txt

# The zoom windows one and two zooms deep around every GSHHG lake of the home window
# (a point of each piece of its polygon the dump gives) and around the sea's inlets
# (points every 30 km along the shores, and the inner waters named below): their water
# areas still unfilled get seeds of their own, from the water nodes of their masks.
gmt coast -R5.7/15.5/47.0/55.3 -Dh -A0/2/2 -W -M >lakes.dump
cat >inlets.list <<'P'
chiemsee         12.47  47.87
steinhuder_meer  9.33   52.47
untersee         8.99   47.70
ueberlinger_see  9.10   47.77
wismar_bay       11.42  53.95
kieler_foerde    10.17  54.36
flensburger_f    9.55   54.83
schlei           9.75   54.58
achterwasser     13.97  54.03
jadebusen        8.20   53.45
dollart          7.25   53.28
elbe_glueckstadt 9.38   53.77
bodden_darss     12.70  54.38
bodden_ruegen    13.25  54.55
stettiner_haff   14.15  53.75
P
python3 - lakes.dump shore.lines >water.points <<'PY'
import math, sys
seen = set()
def point(name, lon, lat):
    key = (round(lon / 0.05), round(lat / 0.05))
    if key in seen or not (5.7 <= lon <= 15.5 and 47.0 <= lat <= 55.3):
        return
    seen.add(key)
    print(f"{name} {lon:.4f} {lat:.4f}")
def pieces(path):
    cur = []
    for line in open(path):
        if line.startswith(">"):
            if cur: yield cur
            cur = []
        elif line.strip():
            cur.append(tuple(map(float, line.split()[:2])))
    if cur: yield cur
for n, piece in enumerate(pieces(sys.argv[1])):
    point(f"lake{n}", sum(p[0] for p in piece) / len(piece), sum(p[1] for p in piece) / len(piece))
for line in open("inlets.list"):
    name, lon, lat = line.split()
    point(name, float(lon), float(lat))
n = 0
for piece in pieces(sys.argv[2]):
    run = 30.0
    for (x1, y1), (x2, y2) in zip(piece, piece[1:]):
        run += math.hypot((x2 - x1) * 111.2 * math.cos(math.radians(y1)), (y2 - y1) * 111.2)
        if run >= 30.0:
            run = 0.0
            n += 1
            point(f"shore{n}", x2, y2)
PY
"$seedcheck" around water.points >around.list
masks_for around.list fill windows.txt
# And random zoom windows, 300 one zoom deep and 1,500 two zooms deep in those, with
# random seeds of their own: the narrow water and small lakes away from those points.
grep '^home ' windows.txt >home.txt
"$seedcheck" random home.txt 300 20261230 fillone >fillone.list
: >fillone.txt
masks_for fillone.list fill fillone.txt
"$seedcheck" random fillone.txt 1500 20261231 filltwo >filltwo.list
masks_for filltwo.list fill windows.txt
cat fillone.txt >>windows.txt

# The seed candidates, each inside a water area of the GSHHG shore polygons (sea and
# lakes water, islands and ponds' surroundings land; gmt select -Nk/s keeps wet points):
# the open-water grid of 0.1 degrees, and a grid of half home-window pixels for the
# areas of the windows. seedcheck keeps those at least 1.5 home pixels from every line.
awk 'BEGIN { for (y = 47.0; y <= 55.3; y += 0.1) for (x = 5.7; x <= 15.5; x += 0.1)
  printf "%.4f %.4f\n", x, y }' | gmt select -Dh -Nk/s >grid.txt
awk 'BEGIN { dx = 9.8 / 356 / 2; dy = 8.3 / 462 / 2
  for (y = 47.0; y <= 55.3; y += dy) for (x = 5.7; x <= 15.5; x += dx) printf "%.4f %.4f\n", x, y }' |
  gmt select -Dh -Nk/s >candidates.txt

"$seedcheck" place land.rows windows.txt grid.txt candidates.txt >placed.rows 2>place.log
cat place.log >&2

# Random zoom windows one and two zooms deep (selections 15 to 240 pixels wide, four in
# five over land and water), with fixed random seeds so that the run repeats. Arguments:
# PREFIX SEED; writes PREFIX.txt.
random_one=1000 random_two=1200
random_windows() {
  "$seedcheck" random home.txt $random_one "$2" "${1}one" >"${1}one.list"
  : >"${1}one.txt"
  masks_for "${1}one.list" check "${1}one.txt"
  "$seedcheck" random "${1}one.txt" $random_two $(($2 + 1)) "${1}two" >"${1}two.list"
  : >"${1}two.txt"
  masks_for "${1}two.list" check "${1}two.txt"
  cat "${1}one.txt" "${1}two.txt" >"$1.txt"
}

# A seed placed for a deeper zoom may lie nearer a line than the rule's distance in the
# home window and the zooms between: the windows of a ladder of zooms around each such
# seed, and a first set of random windows, drop every seed that floods land in one.
"$seedcheck" ladder land.rows placed.rows >ladder.list
: >ladder.txt
masks_for ladder.list check ladder.txt
random_windows prune 20261226
cat windows.txt ladder.txt prune.txt >pruned.txt
"$seedcheck" prune <(cat land.rows placed.rows) pruned.txt >ladder.rows 2>prune.log
tail -n 1 prune.log >&2
# The zooms up to ten times finer than the home window, where most such seeds fall
# beside their lines, once more on a land mask of the whole home window: the ladder by
# finer steps, then twice 20,000 random windows one zoom deep.
gmt grdlandmask -R5.7/15.5/47.0/55.3 -I0.002 -Dh -N0/1/0/1/0 -Gfine.nc
gmt grd2xyz fine.nc -ZTLu >fine.bin
"$seedcheck" fineladder <(cat land.rows ladder.rows) fine.bin >fine0.rows 2>fine0.log
tail -n 1 fine0.log >&2
"$seedcheck" fineprune <(cat land.rows fine0.rows) fine.bin 20000 20261227 >fine1.rows 2>fine1.log
tail -n 1 fine1.log >&2
"$seedcheck" fineprune <(cat land.rows fine1.rows) fine.bin 20000 20261228 >seeds.rows 2>fine2.log
tail -n 1 fine2.log >&2

# The check: besides the windows above, a second set of random windows, not used to
# place or drop seeds.
random_windows "" 20261224
mv .txt random.txt
cat windows.txt ladder.txt random.txt >checked.txt

# A seed set that floods land in any window is refused.
if ! "$seedcheck" check <(cat land.rows seeds.rows) checked.txt >check.log; then
  cat check.log >&2
  echo "refused: the seeds flood land" >&2
  exit 1
fi
cat check.log


{
  header "Land layer of the base map: coasts, lake shores and national borders, then the sea seeds." \
    "$shore_cmd" "$border_cmd"
  echo "# TYP \"2\" rows are sea seeds with the columns swapped: LAENGE holds the latitude and"
  echo "# BREITE the longitude. They come after every line. A seed lies inside a water area of"
  echo "# the GSHHG shore polygons (gmt select -Dh -Nk/s) and at least 1.5 home-window pixels"
  echo "# from every line above, so that it falls on the water side of the lines at every"
  echo "# zoom: first the points of a 0.1 degree grid keeping that rule (open water), then, for"
  echo "# each water area of these windows (west north east south) still unfilled, the point"
  echo "# of a half-pixel grid keeping the rule that lies farthest from the window's lines:"
  sed 's/^/#   /' windows.list
  echo "# and $(grep -c '^sweep' sweep.list) zoom windows of selections 15, 30, 60, 120 and 240 pixels wide"
  echo "# with corners half a width apart over the home window, where land meets water."
  echo "# Then, for the water areas still unfilled of $(wc -l <around.list) zoom windows one and two zooms deep"
  echo "# around every GSHHG lake, points every 30 km along the shores and the named inner"
  echo "# waters, and of 300 random zoom windows one zoom deep and 1,500 two zooms deep in"
  echo "# those, a water node of the window's own grdlandmask mask at least 1.5 of that"
  echo "# window's pixels from every line. A seed nearer than 1.5 home pixels to a line is"
  echo "# checked in windows centred near it at every zoom by a factor of $(grep -o 'kLadderStep = [0-9.]*' "$here/seedcheck.cpp" | cut -d' ' -f3)"
  echo "# ($(wc -l <ladder.list) windows); every seed flooding land in one of these or in"
  echo "# $random_one + $random_two random windows is dropped, and so is every seed that floods land"
  echo "# on a 0.002 degree land mask of the home window in windows near it at zooms up to 10"
  echo "# by factors of 1.12, or in twice 20,000 random windows one zoom deep (no more than"
  echo "# ten times finer). Checked (tools/regen/seedcheck check) in all"
  echo "# these windows but the dropping's random ones, and $random_one other random zoom windows"
  echo "# one and $random_two two zooms deep, against gmt grdlandmask -Dh:"
  sed 's/^/#   /' check.log
  echo "# $(cat shore.count)"
  echo "# $(cat border.count)"
  echo "# seeds: $(wc -l <seeds.rows)"
  cat land.rows seeds.rows
} >dland.tsv
write_rivers
cp dland.tsv "$root/assets/"
echo "written: $root/assets/dland.tsv" >&2
