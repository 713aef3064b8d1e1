#!/bin/bash
# A print service of the tests' and benchmarks' own:
#   private_cupsd.sh DIR QUEUE[=KIND]...
# starts cupsd in the foreground on the unix socket DIR/cups.sock (for CUPS_SERVER), with
# its configuration, spool, state and logs in DIR: nothing listens on the network and no
# file of the system's print service is read or written. For each QUEUE it adds a queue
# whose device is a backend of its own that writes each job into DIR/out/QUEUE.prn, as
# the queue's driver left it, of the KIND:
#   raw          no driver: the job as it was sent (the default)
#   pdf          cups-filters' "Generic PDF Printer": a PDF, on A4
#   pdf-grey     the same driver saying the printer prints no colour
#   everywhere   cups-filters' "Generic IPP Everywhere Printer": a PWG raster, on A4
#   unreachable  "Generic PDF Printer" on ipp://127.0.0.1:1/, where nothing listens
# Then it writes DIR/ready and stays until it is sent TERM, which ends cupsd with it. When
# the service cannot be started the reason goes into DIR/failed and the exit status is 1.
#
# Run by root, cupsd runs its backends as the user lp, so DIR and the backend folder are
# open to others and the output folder writable by all. A raw queue on cupsd's own file:
# device finishes its jobs without writing anything; hence the backend of its own, in a
# private ServerBin whose other folders are links to the system's.
set -u
export PATH=$PATH:/usr/sbin  # cupsd and lpadmin, also for a user whose PATH lacks it
dir=${1:?usage: private_cupsd.sh DIR QUEUE...}
shift
sock=$dir/cups.sock
export CUPS_SERVER=$sock

failed() {
  echo "$*" > "$dir/failed"
  exit 1
}

cupsd=$(command -v cupsd) || failed "no cupsd (the package cups, tools/setup.sh installs it)"
system_bin=/usr/lib/cups
[ -d "$system_bin/filter" ] || failed "no $system_bin of the print service"

mkdir -p "$dir"/bin/backend "$dir"/spool/temp "$dir"/log "$dir"/cache "$dir"/state "$dir"/out
chmod 755 "$dir" "$dir"/bin "$dir"/bin/backend
chmod 1777 "$dir"/out
for folder in filter daemon cgi-bin monitor notifier driver; do
  [ -e "$system_bin/$folder" ] && ln -sfn "$system_bin/$folder" "$dir/bin/$folder"
done
ln -sfn "$system_bin/backend/ipp" "$dir/bin/backend/ipp"
pdf_ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
cat > "$dir"/bin/backend/vemofile <<'SH'
#!/bin/sh
# Writes the job into the file of its device address, vemofile:/path.
[ $# -eq 0 ] && { echo 'direct vemofile "Unknown" "Vemo test file"'; exit 0; }
path=${DEVICE_URI#vemofile:}
umask 022
if [ $# -ge 6 ]; then cat "$6" > "$path.part"; else cat > "$path.part"; fi || exit 1
mv "$path.part" "$path"
SH
chmod 755 "$dir"/bin/backend/vemofile

# cupsd wants the group of its jobs (Group) and the group of its administrators
# (SystemGroup) apart; as root these are lp and root, otherwise only the administrators'
# group is named: a service run by a user can take on no other group.
if [ "$(id -u)" -eq 0 ]; then
  users="User lp
Group lp
SystemGroup root"
else
  users="User $(id -un)
SystemGroup $(id -gn)"
fi
cat > "$dir"/cups-files.conf <<CONF
ServerRoot $dir
ServerBin $dir/bin
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/temp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
$users
CONF
cat > "$dir"/cupsd.conf <<CONF
Listen $sock
Browsing Off
BrowseLocalProtocols none
WebInterface No
LogLevel warn
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order allow,deny
Allow all
</Limit>
</Policy>
CONF

"$cupsd" -f -c "$dir"/cupsd.conf -s "$dir"/cups-files.conf < /dev/null > "$dir"/log/cupsd.out 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null; wait "$pid"; exit 0' TERM INT
trap 'kill "$pid" 2> /dev/null' EXIT

for _ in $(seq 300); do
  kill -0 "$pid" 2> /dev/null || failed "cupsd ended at once: $(cat "$dir"/log/cupsd.out "$dir"/log/error_log 2> /dev/null)"
  lpstat -r > /dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r > /dev/null 2>&1 || failed "cupsd did not answer on $sock"
for queue_arg in "$@"; do
  queue=${queue_arg%%=*}
  kind=raw
  [ "$queue" != "$queue_arg" ] && kind=${queue_arg#*=}
  device=vemofile:$dir/out/$queue.prn
  case $kind in
    raw) driver=() ;;
    pdf) driver=(-P "$pdf_ppd" -o PageSize=A4) ;;
    pdf-grey)
      sed 's/^\*ColorDevice:.*/*ColorDevice: False/' "$pdf_ppd" > "$dir/grey.ppd"
      driver=(-P "$dir/grey.ppd" -o PageSize=A4) ;;
    everywhere) driver=(-m drv:///cupsfilters.drv/pwgrast.ppd -o PageSize=A4) ;;
    unreachable)
      device=ipp://127.0.0.1:1/
      driver=(-P "$pdf_ppd" -o PageSize=A4) ;;
    *) failed "no queue kind $kind" ;;
  esac
  [ "$kind" = raw ] || [ -f "$pdf_ppd" ] || failed "no $pdf_ppd (the package cups-filters)"
  # A service that has just started may drop a connection or two: a few tries.
  for try in 1 2 3 4 5; do
    lpadmin -p "$queue" -E -v "$device" "${driver[@]}" > "$dir/log/lpadmin.out" 2>&1 && break
    [ "$try" -eq 5 ] && failed "cannot add the queue $queue: $(cat "$dir/log/lpadmin.out")"
    sleep 0.2
  done
done
touch "$dir"/ready
wait "$pid"
