#!/bin/bash
# Printing the map as a page on queues that are not raw, against a print service of the
# test's own: the standard map, "hoch", goes to a queue with the "Generic PDF Printer"
# driver as a PDF whose page, rendered at 100 dpi, shows the map window filling the
# printable width, equal to the screen ("als Muster": its colours, the sea blue and the
# land grey; "Farben schwarz": the land as paper), with a caption below; to the same driver without colour in the raster output's patterns; to the
# "Generic IPP Everywhere Printer" driver as a raster of the screen's colours. The
# service's default destination takes LPT 1 before LPT1.PRN. A queue whose printer
# cannot be reached gives a message naming it within 15 s and leaves the job queued.
. "$(dirname "$0")/lib.sh"

enter_print_copy
start_print_service Colour=pdf Grey=pdf-grey Everywhere=everywhere Away=unreachable
check="python3 $VEMO_SOURCE_DIR/tests/print_page_check.py"
pdf_margins=6.35,6.35,12.7,12.7 # the PDF printer's margins on A4, in mm

# "Drucker" with HP Laser Jet, 150 DPI, LPT 1; the screen; "Karte drucken" with "hoch"
# (field 1) and the colours KEYS..., then OK (field 5); then EXPECT... and "Ende".
patterns=("key Space" "key Tab 2" "key Space" "key Tab 2" "key Enter")
black=("key Space" "key Tab 4" "key Enter")
page_session() {
  local -n keys=$1
  shift
  choose_laser_printer
  printf '%s\n' "expect in der Gegend sind auch:" "screenshot map.png"
  open_map_print
  printf '%s\n' "expect    ok" "${keys[@]}" "$@"
  end_from_map_screen
}

# print_page QUEUE|"" KEYS MODE MARGINS [BOX]: the print on QUEUE (empty: the default
# destination) and the check of what its device received.
print_page() {
  local queue=$1 keys=$2
  shift 2
  local target=${queue:-Colour}
  rm -f C1.PDT LPT1.PRN "$cups_dir/out/$target.prn"
  page_session "$keys" > page.vs
  if [ -n "$queue" ]; then
    VEMO_LPT1=$queue run_script --no-mouse page.vs
  else
    run_script --no-mouse page.vs
  fi
  expect_status 0 "print on ${queue:-the default destination}"
  [ ! -e LPT1.PRN ] || fail "the print on ${queue:-the default destination} also wrote LPT1.PRN"
  [ -f "$cups_dir/out/$target.prn" ] || fail "$target received nothing: $(tail -5 "$cups_dir/log/error_log")"
  $check "$cups_dir/out/$target.prn" map.png "$@" > "check.$target.txt" ||
    fail "the page on $target: $(cat "check.$target.txt")"
  echo "$target $*: $(tr '\n' ' ' < "check.$target.txt")"
}

print_page Colour patterns colour $pdf_margins
box=$(sed -n 's/^box //p' check.Colour.txt)

lpadmin -d Colour || fail "cannot make Colour the default destination"
print_page "" black black $pdf_margins "$box"
print_page Grey patterns patterns $pdf_margins
print_page Everywhere patterns colour 0,0,0,0

# The printer that cannot be reached: the message names the queue, the job stays.
page_session patterns "expect Away: Drucker nicht erreichbar" "key Enter" > away.vs
rm -f C1.PDT
start=$(date +%s%N)
VEMO_LPT1=Away run_script --no-mouse away.vs
expect_status 0 "print on Away"
seconds=$((($(date +%s%N) - start) / 1000000000))
echo "Away: the message after $seconds s"
[ "$seconds" -lt 15 ] || fail "the message on Away came after $seconds s"
lpstat -o Away | grep -q "^Away-" || fail "the job on Away was not left to the service"
echo "ok"
