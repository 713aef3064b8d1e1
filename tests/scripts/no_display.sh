#!/bin/bash
# The window program without any desktop: SDL would fall back to a driver that shows
# nothing and wait forever; vemo must say what it needs and end with a failure, quickly.
. "$(dirname "$0")/lib.sh"
enter_run_copy

vemo="$(dirname "$VEMO_SCRIPT")/vemo"
timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$vemo" > out.txt 2> err.txt
status=$?
[ $status -ne 124 ] || fail "vemo still runs after 10 seconds without a display"
[ $status -ne 0 ] || fail "vemo ended with success without a display"
has err.txt "no display"
[ ! -f C1.PDT ] || fail "vemo started the program without a display"
echo "ok"
