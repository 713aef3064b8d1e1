#!/bin/bash
# The script of the README's screenshots (make docs) runs through to "Ende", and the
# sample list gives the counts the user's guide reads off its screenshot: 45 codes found
# as they are, 3 after rounding.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy
cp "$VEMO_SOURCE_DIR/docs/kunden.txt" "$VEMO_SOURCE_DIR/tools/docs/screenshots.vs" .
run_script screenshots.vs
expect_status 0 "the screenshot script"
[ -f start.png ] || fail "start.png was not written"
[ -f liste.png ] || fail "liste.png was not written"
has liste.txt "gefunden:  45"
has liste.txt "gerundet:  3"
echo "ok"
