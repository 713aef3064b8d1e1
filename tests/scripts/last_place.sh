#!/bin/bash
# A run that ends with "Ende" on a place starts the next run on that place: the postal
# code stored in the settings file is sought at start-up, and browsing goes on from it.
. "$(dirname "$0")/lib.sh"
enter_run_copy

# The main menu's "Ende", with the focus on the menu button (field 1 of the button bar).
ende='key Enter
expect Ende
key Tab 4
key Enter'

# The first run: the fourth postal code is 01069; next place three times, then "Ende".
cat > first.vs <<EOF2
expect 01001
key Tab 2
key Enter 3
expect 01069
key Shift+Tab 2
$ende
EOF2
run_script first.vs
expect_status 0 "the first run"
[ "$(bytes_at C1.PDT $((91 + 19)) 6)" = "01069 " ] || fail "C1.PDT does not hold 01069"

# The second run starts on 01069; the previous place from there is 01067.
cat > second.vs <<EOF2
textdump start.txt
key Tab
key Enter
expect 01067
textdump previous.txt
key Shift+Tab
$ende
EOF2
run_script second.vs
expect_status 0 "the second run"
expect_cell start.txt 49 3 "01069"
expect_cell previous.txt 49 3 "01067"
[ "$(bytes_at C1.PDT $((91 + 19)) 6)" = "01067 " ] || fail "C1.PDT does not hold 01067"
echo "ok"
