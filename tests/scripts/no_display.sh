#!/bin/bash
# The window program without any desktop: SDL would fall back to a driver that shows
# nothing and wait forever; vemo must say what it needs and end with a failure, quickly.
set -u
fail() { echo "FAIL: $*"; exit 1; }

vemo="$(dirname "$VEMO_SCRIPT")/vemo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$VEMO_RUN_DIR"/. "$work"/
rm -f "$work"/C1.PDT
cd "$work"

timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$vemo" > out.txt 2> err.txt
status=$?
[ $status -ne 124 ] || fail "vemo still runs after 10 seconds without a display"
[ $status -ne 0 ] || fail "vemo ended with success without a display"
grep -q "no display" err.txt || fail "no message about the display: $(cat err.txt)"
[ ! -f C1.PDT ] || fail "vemo started the program without a display"
echo "ok"
