# The README's screenshots, on the built data with the default settings and the sample
# customer list docs/kunden.txt in the working directory: the start screen; then the land
# drawn anew, "runden" ticked in "Parameter" and the list shown with "ASCII-Datei
# anzeigen", its counts on the screen; "Ende".
expect in der Gegend sind auch:
screenshot start.png
# Karte neu zeichnen: the map menu's first entry
key Enter
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
key Enter
# Parameter: "runden" (the fourth field) ticked, OK
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab 2
key Enter
expect Datei-Menü
key Tab 3
key Enter
expect Einstellungen
key Tab 3
key Space
key Tab 2
key Enter
# ASCII-Datei anzeigen: the name typed into the file selector
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab 2
key Enter
expect Datei-Menü
key Enter
expect aus Datei Orte zeigen
key Home
key Delete 32
type kunden.txt
key Enter
# The OK button's green tick: the whole list is read.
expect-pixel 558 460 2
screenshot liste.png
textdump liste.txt
key Enter
# Ende
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
key Tab 4
key Enter
