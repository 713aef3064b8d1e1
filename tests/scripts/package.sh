#!/bin/bash
# The Debian package: built by the build's package target, checked by lintian (its desktop
# entry by desktop-file-validate, its metadata by appstreamcli), installed
# with dpkg, then vemo-script from /usr/bin started as a fresh user with an empty home (a
# place search, "Ende"): the working directory ~/.local/share/vemo is made and holds the
# user's files, and removing the package leaves them. Only as root (it installs into
# /usr); the package is removed again whatever the outcome. ctest runs it alone.
. "$(dirname "$0")/lib.sh" || exit 1
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 0; }
if [ "${VEMO_SANITIZE:-OFF}" = ON ]; then
  echo "skipped: the sanitizer build's programs are not packaged"
  exit 0
fi
if dpkg-query -W -f='${Status}' vemo 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: a vemo package is installed here; the test would replace it"
  exit 0
fi
enter_temp_dir
user=vemotest$$
home=$work/home
installed=no
clean_up() {
  [ "$installed" = no ] || dpkg -r vemo > /dev/null 2>&1
  id "$user" > /dev/null 2>&1 && userdel "$user"
  rm -rf "$work"
}
trap clean_up EXIT

rm -f "$VEMO_BUILD_DIR"/vemo_*.deb
cmake --build "$VEMO_BUILD_DIR" --target package > package.log 2>&1 ||
  fail "the package target failed: $(tail -c 2000 package.log)"
debs=("$VEMO_BUILD_DIR"/vemo_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package written: $(tail -c 2000 package.log)"
dpkg-deb -c "$deb" | awk '{print $6}' > contents.txt
for path in ./usr/bin/vemo ./usr/bin/vemo-script ./usr/bin/vemo-plz ./usr/bin/vemo-prnview \
  ./usr/share/vemo/C1.MDB ./usr/share/applications/vemo.desktop \
  ./usr/share/icons/hicolor/48x48/apps/vemo.png ./usr/share/icons/hicolor/256x256/apps/vemo.png \
  ./usr/share/man/man1/vemo.1.gz ./usr/share/man/man1/vemo-plz.1.gz ./usr/share/doc/vemo/copyright; do
  has_line contents.txt "$path"
done
lintian --fail-on error "$deb" > lintian.txt 2>&1 || fail "lintian: $(head -c 2000 lintian.txt)"
desktop-file-validate "$VEMO_SOURCE_DIR/tools/package/vemo.desktop" > desktop.txt 2>&1 ||
  fail "desktop-file-validate: $(cat desktop.txt)"
appstreamcli validate --no-net "$VEMO_SOURCE_DIR"/tools/package/*.metainfo.xml > appstream.txt 2>&1 ||
  fail "appstreamcli validate: $(cat appstream.txt)"

chmod 755 "$work"
useradd --no-create-home --home-dir "$home" --shell /bin/sh "$user" || fail "cannot add $user"
mkdir "$home"
search_01067_script > "$home/search.vs"
chown -R "$user" "$home"
installed=yes
dpkg -i "$deb" > dpkg.log 2>&1 || fail "dpkg -i: $(tail -c 2000 dpkg.log)"
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin sh -c 'cd && /usr/bin/vemo-script search.vs' \
  > run.txt 2>&1
status=$?
[ "$status" -eq 0 ] || fail "vemo-script as $user exited $status: $(head -c 2000 run.txt)"
data=$home/.local/share/vemo
for file in C1.MDB C1.PDT found.txt; do
  [ -f "$data/$file" ] || fail "$data holds no $file: $(ls -la "$data" 2>&1)"
done
[ "$(stat -c %U "$data/C1.MDB")" = "$user" ] || fail "the copied C1.MDB is not the user's"
has "$data/found.txt" "Dresden"

dpkg -r vemo > dpkg.log 2>&1 || fail "dpkg -r: $(tail -c 2000 dpkg.log)"
installed=no
[ ! -e /usr/bin/vemo ] && [ ! -e /usr/share/vemo ] || fail "the package left files behind"
for file in C1.MDB C1.PDT; do
  [ -f "$data/$file" ] || fail "removing the package removed the user's $file"
done
echo "package $(basename "$deb") built, lintian clean, installed, run as $user and removed"
