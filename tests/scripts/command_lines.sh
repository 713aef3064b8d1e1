#!/bin/bash
# Every program's command line as on any Unix program, without a display: --help prints
# the usage on standard output and exits 0, --version the name and version, a wrong
# option the usage on standard error with exit status 2; none opens a window or starts.
. "$(dirname "$0")/lib.sh" || exit 1
enter_temp_dir
unset DISPLAY WAYLAND_DISPLAY
bin=$(dirname "$VEMO_SCRIPT")
version=$(sed -n 's/^project(vemo VERSION \([0-9.]*\).*/\1/p' "$VEMO_SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# run ARGS...: the program's exit status in $code, its output in out.txt and err.txt
run() { "$@" > out.txt 2> err.txt; code=$?; }
for program in vemo vemo-script vemo-plz vemo-prnview; do
  run "$bin/$program" --help
  [ "$code" -eq 0 ] || fail "$program --help exited $code"
  grep -q "^usage: $program" out.txt || fail "$program --help: no usage on standard output"
  [ ! -s err.txt ] || fail "$program --help wrote to standard error: $(cat err.txt)"

  run "$bin/$program" --version
  [ "$code" -eq 0 ] || fail "$program --version exited $code"
  has_line out.txt "$program $version"

  for wrong in --no-such-option -x; do
    run "$bin/$program" $wrong
    [ "$code" -eq 2 ] || fail "$program $wrong exited $code, not 2"
    grep -q "usage: $program" err.txt || fail "$program $wrong: no usage on standard error"
    [ ! -s out.txt ] || fail "$program $wrong wrote to standard output: $(cat out.txt)"
  done
done
[ -z "$(ls -A)" ] || [ "$(ls -A)" = "$(printf 'err.txt\nout.txt')" ] || fail "a program wrote files: $(ls -A)"
