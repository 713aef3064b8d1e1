# The shipped standard map: on the built data and the default settings, the program
# draws the home window (land with its seas, rivers, motorways, then the places) and
# saves it through "Karte speichern" as STANDARD with "als standard speichern"; "Ende".
# The main menu: Enter on the menu button; the map menu: its second entry.
key Enter
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
# Karte neu zeichnen
key Enter 2
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
# Flüsse
key Tab 2
key Enter 2
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
# Straßen
key Tab 3
key Enter 2
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
# Orte einzeichnen with the dialog's defaults: its OK button after the four fields
key Tab
key Enter
expect Orte anzeigen
key Tab 4
key Enter 2
expect Haupt-Menü
key Tab
key Enter
expect Orte-Menü
# Karte speichern: the name, the check box ticked, OK
key Tab 6
key Enter
expect (ohne Erweiterung)
type STANDARD
key Tab
key Space
key Tab
key Enter
# Ende
key Enter
expect Haupt-Menü
key Tab 4
key Enter
