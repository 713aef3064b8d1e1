#!/bin/bash
# A place table without rows (every place deleted in the editor, or a table from
# elsewhere) still gives the map screen: no current place, browsing does nothing, and
# "Ende" ends the run normally, so that the user is never locked out.
. "$(dirname "$0")/lib.sh"
enter_run_copy
sql C1.MDB "DELETE FROM DORTE;"

cat > empty.vs <<'EOF2'
expect in der Gegend sind auch:
key Tab
key Enter
key Tab
key Enter
textdump browsed.txt
key Shift+Tab 2
key Enter
expect Ende
key Tab 4
key Enter
EOF2
run_script empty.vs
expect_status 0 "a run on an empty place table"
lacks browsed.txt "Kritischer Fehler"
has browsed.txt "in der Gegend sind auch:"
[ "$(stat -c %s C1.PDT)" -eq 128 ] || fail "C1.PDT is not complete"
echo "ok"
