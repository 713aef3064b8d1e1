#!/bin/bash
# The menus by keyboard alone: a sub-menu's help entry shows its topic and opens the same
# sub-menu again; the main menu's help and the information box return to the map screen;
# a command of a sub-menu returns to the map screen, not to the menu.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

# Each sub-menu's help entry is reached from its first entry by Shift+Tab twice (the
# entry before the cancel field); Esc closes the help text.
cat > menus.vs <<'EOF2'
key Enter
key Tab
key Enter
key Shift+Tab 2
key Enter
textdump map_help.txt
key Esc
textdump map_again.txt
key Shift+Tab
key Enter 3
key Shift+Tab 2
key Enter
key Esc
textdump places_again.txt
key Enter
key Esc
textdump after_command.txt
key Enter
key Tab 2
key Enter
key Shift+Tab 2
key Enter
key Esc
textdump file_again.txt
key Shift+Tab
key Enter 2
key Tab 3
key Enter
key Esc
textdump main_help_done.txt
key Enter
key Shift+Tab 2
key Enter
textdump info.txt
key Enter
textdump info_done.txt
key Enter
key Tab 4
key Enter
EOF2
run_script menus.vs
expect_status 0 "menu session"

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
