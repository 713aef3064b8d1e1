#!/bin/bash
# vemo-plz on the bundled data: its "--summary" gives the same "gefunden" and "gerundet"
# as "ASCII-Datei anzeigen" for the same list with "runden" on; every record of the list
# appears in the CSV, both hits of "Kunde 80331;Hauptstr. 5;20095;Hamburg" with their
# field numbers; the GeoJSON parses with one feature per located row; standard input
# gives the same rows; bad input gets a message and exit status 1 with nothing written;
# a reader that goes away ends the tool quietly.
. "$(dirname "$0")/lib.sh" || exit 1
plz="$(dirname "$VEMO_SCRIPT")/vemo-plz"

enter_run_copy
printf 'M\xc3\xbcller;Hauptstr. 5;01067;Dresden\r\nKunde 80331;Hauptstr. 5;20095;Hamburg\r\n' > KUNDEN.TXT
printf 'Schulz;Am Markt 2;1067;Dresden\nAm;Bahnhofsplatz\n01641;1641;99999\r"a,b";O-1234\r\n\n' >> KUNDEN.TXT
records=7

cat > ende.vs <<'EOF2'
key Enter
expect Haupt-Menü
key Tab 4
key Enter
EOF2
"$VEMO_SCRIPT" ende.vs > ende.log 2>&1 || fail "first run exited $?: $(cat ende.log)"
# "runden" on: the 16-bit roundPlz at offset 72 of the settings record.
printf '\x01\x00' | dd of=C1.PDT bs=1 seek=72 conv=notrunc status=none

"$plz" --summary KUNDEN.TXT > summary.log 2> plz.err || fail "vemo-plz --summary exited $?: $(cat plz.err)"
found=$(grep '^gefunden:' summary.log) rounded=$(grep '^gerundet:' summary.log)
[ "$found" = "gefunden:  4" ] && [ "$rounded" = "gerundet:  2" ] ||
  fail "summary: $(cat summary.log)"

cat > import.vs <<EOF2
key Enter
expect Haupt-Menü
key Tab 2
key Enter
expect Datei-Menü
key Enter
expect Orte zeigen
key Alt+D
key Enter
key Enter
expect $found
textdump import.dump
key Enter
EOF2
cat ende.vs >> import.vs
"$VEMO_SCRIPT" import.vs > import.log 2>&1 || fail "the import exited $?: $(cat import.log)"
has import.dump "$found"
has import.dump "$rounded"

# Every record in the CSV, in file order; both hits of the Kunde line.
"$plz" KUNDEN.TXT > out.csv 2> plz.err || fail "vemo-plz exited $?: $(cat plz.err)"
[ -s plz.err ] && fail "vemo-plz said: $(cat plz.err)"
python3 - "$records" <<'PY' || fail "the CSV: $(head -c 2000 out.csv)"
import csv, sys
rows = list(csv.DictReader(open("out.csv", newline="", encoding="utf-8")))
records = [int(r["record"]) for r in rows]
assert records == sorted(records), "not in file order"
assert set(records) == set(range(1, int(sys.argv[1]) + 1)), sorted(set(records))
kunde = [(r["field"], r["outcome"], r["plz"], r["name"]) for r in rows if r["record"] == "2"]
assert ("2", "exact", "80331", "München") in kunde and ("5", "exact", "20095", "Hamburg") in kunde, kunde
assert [r["outcome"] for r in rows if r["record"] in ("4", "7")] == ["no code", "no code"]
assert [r["outcome"] for r in rows if r["text"] == '"a,b"'] == ["not a code"], "the quoted field"
PY

"$plz" --format geojson KUNDEN.TXT > out.geojson || fail "geojson exited $?"
python3 - <<'PY' || fail "the GeoJSON: $(head -c 2000 out.geojson)"
import csv, json
doc = json.load(open("out.geojson", encoding="utf-8"))
located = [r for r in csv.DictReader(open("out.csv", newline="", encoding="utf-8"))
           if r["outcome"] in ("exact", "rounded")]
assert doc["type"] == "FeatureCollection"
assert len(doc["features"]) == len(located), (len(doc["features"]), len(located))
for f, r in zip(doc["features"], located):
    assert f["geometry"]["type"] == "Point"
    assert f["geometry"]["coordinates"] == [float(r["longitude"]), float(r["latitude"])]
    assert f["properties"]["record"] == int(r["record"]) and f["properties"]["plz"] == r["plz"]
PY

"$plz" - < KUNDEN.TXT > stdin.csv || fail "standard input exited $?"
cmp -s out.csv stdin.csv || fail "standard input gives other rows"

# Bad input: a message, status 1, nothing on standard output.
expect_failure() {  # $1: what the message holds; the rest: the arguments
  local want=$1
  shift
  "$plz" "$@" > bad.out 2> bad.err
  local status=$?
  [ "$status" -eq 1 ] || fail "vemo-plz $*: status $status, not 1"
  [ -s bad.out ] && fail "vemo-plz $*: wrote $(head -c 200 bad.out)"
  grep -q -F -- "$want" bad.err || fail "vemo-plz $*: said \"$(cat bad.err)\", not \"$want\""
}
expect_failure "cannot open FEHLT.TXT" FEHLT.TXT
cp "$VEMO_SOURCE_DIR"/tests/data/kunden.dbf KUNDEN.DBF
expect_failure "name its code field with --field" KUNDEN.DBF
expect_failure "has no field ZIP; its fields are" --field ZIP KUNDEN.DBF
head -c 5000 C1.MDB > KAPUTT.MDB
expect_failure "Datenbank muß repariert werden." --db KAPUTT.MDB KUNDEN.TXT
"$plz" --field PLZ KUNDEN.DBF > dbf.csv || fail "the dBASE table exited $?"
grep -q ',exact,01067,Dresden,' dbf.csv || fail "the dBASE table: $(cat dbf.csv)"

# A reader that goes away after the first bytes: no message.
for _ in $(seq 2000); do cat KUNDEN.TXT; done > GROSS.TXT
set -o pipefail
"$plz" GROSS.TXT 2> pipe.err | head -c 100 > /dev/null
status=$?
[ "$status" -eq 141 ] || fail "a broken pipe: status $status"
[ -s pipe.err ] && fail "a broken pipe: $(cat pipe.err)"
echo "ok"
