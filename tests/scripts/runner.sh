#!/bin/bash
# End to end through vemo-script: screenshot and text dump, expect lines, and a faulty
# line that stops the run before anything happens.
. "$(dirname "$0")/lib.sh" || exit 1
enter_run_copy

printf 'screenshot s.png\ntextdump t.txt\n' > ok.vs
run_script ok.vs
[ $status -eq 0 ] || [ $status -eq 3 ] || fail "screenshot script exited $status"
[ "$(bytes_at s.png 0 8 | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
  [ "$(bytes_at s.png 12 4)" = IHDR ] || fail "the screenshot is not a PNG"
[ "$(bytes_at s.png 16 8 | od -An -tx1 | tr -d ' \n')" = 00000280000001e0 ] ||
  fail "the screenshot is not 640 x 480"
rows=0
while IFS= read -r line; do
  rows=$((rows + 1))
  [ ${#line} -eq 80 ] || fail "text dump row $rows has ${#line} characters, not 80"
done < t.txt
[ $rows -eq 34 ] || fail "text dump has $rows rows, not 34"

printf 'screenshot bad.png\nkey Zz\n' > bad.vs
run_script bad.vs
expect_status 2 "faulty script"
has bad.vs.err "line 2"
[ ! -e bad.png ] || fail "faulty script still wrote its screenshot"

# expect: the map screen comes, the menu opens on Enter; text that never comes fails the
# run with status 4 naming its line.
cat > expect.vs <<'EOF2'
expect in der Gegend sind auch:
key Enter
expect Haupt-Menü
textdump menu.txt
expect Nirgendwo
key Esc
EOF2
run_script expect.vs
expect_status 4 "unmet expect"
has expect.vs.err 'line 5: expect "Nirgendwo"'
has menu.txt "Haupt-Menü"

# A screenshot or dump that cannot be written (a full disk) is reported, not passed over.
printf 'screenshot /dev/full\ntextdump /dev/full\n' > full.vs
run_script full.vs
has full.vs.err "line 1: cannot write /dev/full"
has full.vs.err "line 2: cannot write /dev/full"

run_script --display nonsense ok.vs
expect_status 2 "unknown display name"
echo "ok"
