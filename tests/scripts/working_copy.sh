#!/bin/bash
# The user's working directory and the build: the first start copies the place table
# into it; a place changed there stays through a rebuild of newer shipped data (the
# place source touched, as a pull that updates it does), and the next start says that
# newer data exists and shows the user's place. make clean leaves the working
# directory, make distclean removes it. ctest runs it alone, as it rebuilds the data.
. "$(dirname "$0")/lib.sh" || exit 1
enter_temp_dir
user=$work/user
places=$VEMO_SOURCE_DIR/assets/places.tsv

search_01067_script > search.vs
run_script --dir "$user" search.vs
expect_status 0 "the first start in a new directory"
[ -f "$user/C1.MDB" ] || fail "the first start did not copy C1.MDB"
[ -f "$user/C1.PDT" ] || fail "the first start did not write C1.PDT"
for shipped_only in VEMO3HLP.MDB VEMO3.FNT STANDARD.KTE STANDARD.PCX; do
  [ ! -e "$user/$shipped_only" ] || fail "$shipped_only was copied; it is read from the shipped data"
done
has "$user/found.txt" "Dresden"

version() {
  python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("pragma user_version").fetchone()[0])' "$1"
}
copied=$(version "$user/C1.MDB")
[ "$copied" -gt 0 ] || fail "the working copy has no data version"
[ "$copied" = "$(version "$VEMO_RUN_DIR/C1.MDB")" ] || fail "the copy's version is not the shipped one"
sql "$user/C1.MDB" "UPDATE DORTE SET F2 = CAST('Vemohausen          ' AS BLOB)
  WHERE F1 = CAST('01067 ' AS BLOB)"

touch "$places"
cmake --build "$VEMO_BUILD_DIR" > build.log 2>&1 || fail "the rebuild failed: $(tail -c 2000 build.log)"
[ "$(version "$VEMO_RUN_DIR/C1.MDB")" -gt "$copied" ] || fail "the rebuilt data is not newer"
[ "$(version "$user/C1.MDB")" = "$copied" ] || fail "the rebuild changed the working copy"

{ printf 'expect Neuere Ortsdaten liegen bei\ntextdump told.txt\nkey Enter\n'; cat search.vs; } > told.vs
run_script --dir "$user" told.vs
expect_status 0 "the start after the rebuild"
has "$user/told.txt" "Neuere Ortsdaten liegen bei; Ihre C1.MDB bleibt erhalten."
has "$user/found.txt" "Vemohausen"

# make clean and distclean on a build directory of this script's own.
build=$work/build
mkdir -p "$build/run" "$build/CMakeFiles"
cp "$user/C1.MDB" "$build/run/"
: > "$build/vemo"
make -s -C "$VEMO_SOURCE_DIR" clean BUILD="$build" || fail "make clean failed"
[ -f "$build/run/C1.MDB" ] || fail "make clean removed the working directory"
[ ! -e "$build/vemo" ] && [ ! -e "$build/CMakeFiles" ] || fail "make clean left the build"
make -s -C "$VEMO_SOURCE_DIR" distclean BUILD="$build" || fail "make distclean failed"
[ ! -e "$build" ] || fail "make distclean left $build"
echo "working copy kept through a rebuild at data version $copied"
