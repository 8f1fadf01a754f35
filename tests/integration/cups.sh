#!/usr/bin/env bash
# A spooler of the tests' own: a private cupsd on a socket in a work folder, with one cups-pdf
# queue whose PDFs land in a known folder, and a Wine prefix of the caller's choosing whose
# session starts against that cupsd (Wine reads its printer list from CUPS when a session
# starts, and lists the queue as a printer with port "CUPS:queue").
#
# Usage: cups.sh PREFIX COMMAND [ARGUMENT...]
#   Runs COMMAND with WINEPREFIX=PREFIX and
#     CUPS_SERVER         the private cupsd's socket (lp, lpstat and Wine's winspool use it)
#     PONTIX_CUPS_QUEUE   the cups-pdf queue; under Wine also the name of the printer
#     PONTIX_PDF_FOLDER   where the queue's PDFs land, named after each job's document name
#                         ("NAME-job_N.pdf"); beside each finished PDF appear "NAME-job_N.pdf.txt"
#                         (pdftotext -layout), then ".pages" (its page count), ".fonts"
#                         (pdffonts), ".images" (pdfimages -list) and ".bbox" (pdftotext -bbox),
#                         so a program under Wine reads the result without running Linux tools;
#                         the .txt comes last and says the others are there
#     PONTIX_PS_FOLDER    a folder for printers whose port is a pipe that keeps the PostScript
#   and stops everything it started when COMMAND ends; exits with COMMAND's status, or 77
#   (skipped) when there is no display for Wine.
# A test adds a printer of any name that prints into the queue with AddPrinterA, port
#   "|tee -a $PONTIX_PS_FOLDER/NAME.ps | /usr/bin/lp -d $PONTIX_CUPS_QUEUE"
# (see tests/platform/win32/SpoolerTestBed.h).
set -euo pipefail
prefix=$(realpath -m "$1")
shift
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
ensure_packages cups=/usr/sbin/cupsd cups-client=/usr/sbin/lpadmin printer-driver-cups-pdf=/usr/lib/cups/backend/cups-pdf \
  poppler-utils=pdftotext fonts-liberation=/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# The queue's name is the run's own: cups-pdf reads a queue's settings from a file named after
# the queue in /etc/cups, shared by every checkout on the machine.
queue="PontixPDF$$"
pdf_conf="/etc/cups/cups-pdf-$queue.conf"
chmod 755 "$work"
mkdir -p "$work/etc/ppd" "$work/spool" "$work/tmp" "$work/cache" "$work/state" "$work/log" "$work/pdf" "$work/ps"
chmod 1777 "$work/pdf" "$work/ps" "$work/tmp"
socket="$work/cups.sock"

cat >"$work/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel ${PONTIX_CUPS_LOGLEVEL:-warn}
MaxLogSize 0
Browsing No
DefaultShared No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
FileDevice No
CONF
printf 'Out %s\nAnonDirName %s\nSpool %s\nLog %s\nLabel 2\nLogType 3\nGrp root\n' \
  "$work/pdf" "$work/pdf" "$work/spool-pdf" "$work/log" | $sudo tee "$pdf_conf" >/dev/null
at_exit+=("$sudo rm -f '$pdf_conf'")

$sudo /usr/sbin/cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
pids+=($!)
export CUPS_SERVER=$socket
wait_for "lpstat -r 2>/dev/null | grep -q 'is running'"
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n1)
# The URI names the settings file: cups-pdf:/NAME reads cups-pdf-NAME.conf.
/usr/sbin/lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" 2>/dev/null
/usr/sbin/lpadmin -d "$queue"
/usr/sbin/cupsenable "$queue"
/usr/sbin/cupsaccept "$queue"

# Turns every finished PDF into its text and page count, beside it.
(
  while :; do
    for pdf in "$work/pdf"/*.pdf; do
      [ -e "$pdf" ] && [ ! -e "$pdf.txt" ] || continue
      pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p') || continue
      [ -n "$pages" ] && pdftotext -layout "$pdf" "$pdf.tmp" 2>/dev/null || continue
      echo "$pages" >"$pdf.pages"
      pdffonts "$pdf" >"$pdf.fonts" 2>/dev/null || true
      pdfimages -list "$pdf" >"$pdf.images" 2>/dev/null || true
      pdftotext -bbox "$pdf" "$pdf.bbox" 2>/dev/null || true
      mv "$pdf.tmp" "$pdf.txt"
    done
    sleep 0.1
  done
) &
pids+=($!)

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger waiting on a crash: a test that crashes fails at once.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export PONTIX_CUPS_QUEUE=$queue PONTIX_PDF_FOLDER=$work/pdf PONTIX_PS_FOLDER=$work/ps
# A session of the prefix that started before this cupsd would not list the queue.
wineserver -k >/dev/null 2>&1 || true
if [ ! -d "$prefix" ]; then
  mkdir -p "$(dirname "$prefix")"
  wineboot --init >/dev/null 2>&1 || true
fi
at_exit+=('wineserver -k >/dev/null 2>&1')

status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- cupsd's log" >&2
  cat "$work/log/error_log" >&2 2>/dev/null || true
  ls -l "$work/pdf" >&2
fi
exit "$status"
