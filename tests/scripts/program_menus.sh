#!/bin/bash
# The menus by keyboard alone: a sub-menu's help entry shows its topic and opens the same
# sub-menu again; the main menu's help and the information box return to the map screen;
# a command of a sub-menu returns to the map screen, not to the menu.
set -u
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

# Each sub-menu's help entry is reached from its first entry by Shift+Tab twice (the
# entry before the cancel field); Esc closes the help text.
cat > menus.vs <<'EOF2'
key Enter
key Tab
key Enter
key Shift+Tab
key Shift+Tab
key Enter
textdump map_help.txt
key Esc
textdump map_again.txt
key Shift+Tab
key Enter
key Enter
key Enter
key Shift+Tab
key Shift+Tab
key Enter
key Esc
textdump places_again.txt
key Enter
key Esc
textdump after_command.txt
key Enter
key Tab
key Tab
key Enter
key Shift+Tab
key Shift+Tab
key Enter
key Esc
textdump file_again.txt
key Shift+Tab
key Enter
key Enter
key Tab
key Tab
key Tab
key Enter
key Esc
textdump main_help_done.txt
key Enter
key Shift+Tab
key Shift+Tab
key Enter
textdump info.txt
key Enter
textdump info_done.txt
key Enter
key Tab
key Tab
key Tab
key Tab
key Enter
EOF2
"$VEMO_SCRIPT" menus.vs 2> err.txt
status=$?
[ $status -eq 0 ] || fail "menu session exited $status: $(cat err.txt)"

has() { grep -q -- "$2" "$1" || fail "$1 lacks \"$2\""; }
lacks() { ! grep -q -- "$2" "$1" || fail "$1 still shows \"$2\""; }

has map_help.txt "Esc=Ende"
has map_again.txt "Karte zurücksetzen"
lacks map_again.txt "Esc=Ende"
has places_again.txt "Ort aussuchen"
for f in after_command.txt main_help_done.txt info_done.txt; do
  lacks $f "Orte-Menü"
  lacks $f "Haupt-Menü"
  lacks $f "Esc=Ende"
  has $f "in der Gegend sind auch:"
done
has file_again.txt "DBF-Datei anzeigen"
has info.txt "Vemo V 3.00 Info"
lacks info_done.txt "Vemo V 3.00 Info"
echo "ok"
