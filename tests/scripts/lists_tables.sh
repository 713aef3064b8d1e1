#!/bin/bash
# Spreadsheet tables through "DBF-Datei anzeigen" and vemo-plz: each list of the table
# below is chosen in the file selector by typing its pattern (*.CSV, *.XLSX; the selector
# starts on *.DBF), its code field in the field choice, and must show its "gefunden:"
# count; vemo-plz on the same file writes one row a record with the record's own fields
# and the outcome each must have. The workbook vemo-plz writes keeps its codes as text
# cells ("01067"), its CSV for spreadsheets begins with the byte order mark.
. "$(dirname "$0")/lib.sh" || exit 1
plz="$(dirname "$VEMO_SCRIPT")/vemo-plz"
py=python3
$py -c 'import openpyxl' 2> /dev/null || py=/usr/bin/python3
$py -c 'import openpyxl' 2> /dev/null || fail "no openpyxl (python3-openpyxl, tools/setup.sh)"

enter_run_copy
cat > ende.vs <<'EOF2'
key Enter
expect Haupt-Menü
key Tab 4
key Enter
EOF2

# A table's case: its file name, the field's place in the choice (from 1), the count
# "gefunden:" must show ("" for none at all), and the outcomes of vemo-plz's rows.
run_case() {  # $1 file, $2 field number, $3 field name, $4 found, $5 outcomes (a|b|...)
  local file=$1 pattern="*.${1##*.}" field=$2 name=$3 found=$4 outcomes=$5
  {
    echo "key Enter"
    echo "expect Haupt-Menü"
    echo "key Tab 2"
    echo "key Enter"
    echo "expect Datei-Menü"
    echo "key Tab"
    echo "key Enter"
    echo "expect Dateiname: *.DBF"
    echo "key Alt+N"
    echo "key Backspace 8"
    echo "type $pattern"
    echo "key Enter"
    echo "key Alt+D"
    echo "key Enter"
    echo "key Enter"
    echo "expect DBF-Feld festlegen"
    [ "$field" -gt 1 ] && echo "key Down $((field - 1))"
    echo "key Enter"
    echo "expect gerundet:"
    echo "textdump $file.dump"
    echo "key Enter"
    cat ende.vs
  } > "$file.vs"
  "$VEMO_SCRIPT" "$file.vs" > "$file.log" 2>&1 || fail "$file: exited $?: $(cat "$file.log")"
  if [ -n "$found" ]; then
    has "$file.dump" "gefunden:  $found"
  else
    grep -q "gefunden:  [0-9]" "$file.dump" && fail "$file: a count where there is no hit"
  fi
  "$plz" --field "$name" "$file" > "$file.out" 2> "$file.err" || fail "vemo-plz $file: $(cat "$file.err")"
  $py - "$file.out" "$outcomes" <<'PY' || fail "vemo-plz $file: $(cat "$file.out")"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
got = "|".join(r[-5] for r in rows[1:])
assert rows[0][-5:] == ["outcome", "plz", "name", "longitude", "latitude"], rows[0]
assert all(len(r) == len(rows[0]) for r in rows), "rows of other lengths"
assert got == sys.argv[2], (got, sys.argv[2])
PY
  rm "$file"
}

# Windows-1252: a quoted name with ";", 1067 without its zero, D-80331, a record without.
printf 'Kunde;Stra\xdfe;PLZ;Ort\r\n"M\xfcller; S\xf6hne" GmbH;Hauptstr. 5;1067;Dresden\r\nMeier;Marienplatz 1;D-80331;M\xfcnchen\r\nSchulz;Am Markt 2;;Berlin\r\n' > KUNDEN.CSV
mkdir keep && cp KUNDEN.CSV keep/kunden1252.csv
run_case KUNDEN.CSV 3 PLZ 2 "exact|exact|no code"
# UTF-8 with its mark, ",", a doubled quote and a delimiter inside quotes, DE80331.
printf '\xef\xbb\xbfName,PLZ\r\n"Meier, ""Sohn""",01067\r\nK\xc3\xb6ln,DE80331\r\nKrause,Str.\r\n' > MARK.CSV
run_case MARK.CSV 2 PLZ 2 "exact|exact|no code"
# UTF-8 without a mark, Tab; empty cells, a short row and a long one, a code not there.
printf 'Name\tOrt\tPLZ\nA\t\t01067\nB\nC\tx\t99999\textra\nD\t\tD 80331\n' > TAB.CSV
run_case TAB.CSV 3 PLZ 2 "exact|no code|not found|exact"
# A header only: the result window without a count, vemo-plz the header alone.
printf 'Kunde;PLZ\r\n' > LEER.CSV
run_case LEER.CSV 2 PLZ "" ""
# A workbook: the code 1067 a number cell, D-80331 a text cell, a cell left out.
$py - <<'PY'
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Kunde", "Straße", "PLZ"])
ws.append(["Müller", "Hauptstr. 5", 1067])
ws.append(["Meier", None, "D-80331"])
ws.append(["Schulz", "Am Markt 2", None])
wb.save("KUNDEN.XLSX")
PY
cp KUNDEN.XLSX keep/kunden.xlsx
run_case KUNDEN.XLSX 3 PLZ 2 "exact|exact|no code"

# The customer's fields intact (umlauts right) before the outcome.
"$plz" --records --field PLZ keep/kunden1252.csv > must.csv || fail "vemo-plz --records exited $?"
$py - <<'PY' || fail "the records: $(cat must.csv)"
import csv
rows = list(csv.reader(open("must.csv", newline="", encoding="utf-8")))
assert rows[0] == ["Kunde", "Straße", "PLZ", "Ort", "outcome", "plz", "name", "longitude", "latitude"], rows[0]
assert rows[1][:7] == ["Müller; Söhne GmbH", "Hauptstr. 5", "1067", "Dresden", "exact", "01067", "Dresden"], rows[1]
assert rows[2][:7] == ["Meier", "Marienplatz 1", "D-80331", "München", "exact", "80331", "München"], rows[2]
assert rows[3][:5] == ["Schulz", "Am Markt 2", "", "Berlin", "no code"], rows[3]
PY

# The workbook: the plz cells are text with their zeros; coordinates are numbers.
"$plz" --field PLZ --format xlsx keep/kunden.xlsx > out.xlsx 2> xlsx.err ||
  fail "--format xlsx exited $?: $(cat xlsx.err)"
$py - <<'PY' || fail "the workbook"
import openpyxl
ws = openpyxl.load_workbook("out.xlsx").active
rows = list(ws.iter_rows())
head = [c.value for c in rows[0]]
assert head == ["Kunde", "Straße", "PLZ", "outcome", "plz", "name", "longitude", "latitude"], head
plz = rows[1][head.index("plz")]
assert plz.data_type == "s" and plz.value == "01067", (plz.data_type, plz.value)
assert rows[1][head.index("PLZ")].value == "1067" and rows[1][head.index("PLZ")].data_type == "s"
assert isinstance(rows[1][head.index("longitude")].value, float)
assert rows[2][head.index("name")].value == "München"
PY
# Per field, from a text list, the same: the code cell is text.
printf 'Meier;01067\r\n' > liste.txt
"$plz" --format xlsx liste.txt > liste.xlsx || fail "--format xlsx of a text list exited $?"
$py -c '
import openpyxl
rows = list(openpyxl.load_workbook("liste.xlsx").active.iter_rows(values_only=True))
assert rows[0][:4] == ("record", "field", "text", "outcome"), rows[0]
assert ("01067", "exact", "01067") == (rows[2][2], rows[2][3], rows[2][4]), rows
' || fail "the workbook of a text list"

# The CSV for spreadsheets: the mark, ";", CR LF and the decimal comma.
"$plz" --format csv --bom --field PLZ keep/kunden1252.csv > bom.csv || fail "--bom exited $?"
head -c 3 bom.csv | od -An -tx1 | grep -q "ef bb bf" || fail "--bom: no byte order mark"
$py - <<'PY' || fail "--bom: $(cat bom.csv)"
rows = open("bom.csv", encoding="utf-8-sig", newline="").read().split("\r\n")
assert rows[0].startswith("Kunde;Straße;PLZ;Ort;outcome;plz"), rows[0]
assert rows[1].startswith('"Müller; Söhne GmbH";Hauptstr. 5;1067;Dresden;exact;01067;Dresden;13,'), rows[1]
PY
expect_usage() {
  "$plz" "$@" liste.txt > /dev/null 2>&1
  [ $? -eq 2 ] || fail "vemo-plz $*: not a usage error"
}
expect_usage --bom --format tsv
echo "ok"
