#!/usr/bin/env bash
# The metrics file of the real Pontix.exe under Wine, read the way a chain's monitoring reads it:
# the fiscal printer on an answering stand-in driver (DRIVER), the ASEM display and a "DPT-282"
# pre-bill printer on socat lines, the file set by Metriche_File into the folder of a real
# node_exporter's textfile collector, which a real Prometheus server scrapes every second. The
# file passes `promtool check metrics`; node_exporter serves it with no scrape error; Prometheus'
# HTTP API gives each device's jobs by outcome as they were done; the trouble gauge follows a
# pre-bill whose line is not there and the next one printed once it is, and a receipt whose
# driver cannot be started, tried at every tick and set aside after its 30 s, counted once as set
# aside, and the next receipt answered. The example alerts of docs/pontix-alerts.yml pass
# `promtool check rules` and, loaded into that Prometheus, the device trouble's is pending while
# the pre-bill printer is in trouble. Every server listens on 127.0.0.1 alone, on a free port, and
# goes with the test.
# Usage: metrics_wine.sh PONTIX_EXE DRIVER PREFIX
set -euo pipefail
exe=$1
driver=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
rules=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../docs/pontix-alerts.yml")
use_wine_prefix "$3"
needs_commands socat curl python3 promtool prometheus prometheus-node-exporter
needs_display

at_exit+=('wineserver -k >/dev/null 2>&1' 'stop_servers')

# The monitoring's servers, each ended and waited for (a bounded wait, then ended at once).
servers=()
stop_servers() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do
    wait_within 10 "! kill -0 $pid 2>/dev/null" 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
  done
}

# A port on 127.0.0.1 that nothing listens on now.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The far end of a COM port under a fixed name, its bytes into a file; the port's path does not
# exist until the line is up.
line_up() {
  socat -u "pty,raw,echo=0,link=$work/$1-line" STDOUT >>"$work/$1.bytes" 2>/dev/null &
  pids+=($!)
  wait_for "[ -e '$work/$1-line' ]"
}

folder="$WINEPREFIX/drive_c/pontix-metriche"
textfiles="$folder/Metriche"
prom="$textfiles/Cassa 1.prom"
prepare() {
  rm -rf "$folder"
  mkdir -p "$folder/Driver" "$textfiles"
  cp "$exe" "$folder/Pontix.exe"
  cp "$driver" "$folder/Driver/RCH Driver.exe"
  local w='C:\pontix-metriche'
  printf '%s\r\n' "$w\\Driver\\MF_File.txt" "$w\\Driver\\MF_Output.txt" "$w\\Driver\\journal.txt" 5 \
    >"$folder/Driver/RCH Driver.exe.args"
  {
    printf '[VARIE]\r\nGestaro_Setting=0\r\n'
    printf 'MF_Active=-1\r\nMF_type=91 - RCH ONDA\r\nMF_Prot=ONDA DRIVER - 91\r\nMF_Ritardo=5\r\n'
    printf 'MF_Driver=%s\r\nMF_File=%s\r\nMF_File_Output=%s\r\n' "$w\\Driver\\RCH Driver.exe" \
      "$w\\Driver\\MF_File.txt" "$w\\Driver\\MF_Output.txt"
    printf 'Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=5\r\nDisplay_Parametri=9600,N,8,1\r\n'
    printf 'Display_File=%s\r\nDisplay_Delay=0\r\n' "$w\\Display.txt"
    printf 'Cort_Active=-1\r\nCort_Printer=DPT-282\r\nCort_Com=7\r\nCort_Sett=9600,N,8,1\r\n'
    printf 'Metriche_File=%s\r\n' "$w\\Metriche\\Cassa 1.prom"
  } >"$folder/_Pontix.ini"
}

# Written aside, outside the folder Pontix takes it from, and renamed into place, as Gestaro's
# jobs must be.
drop() { printf "$2" | write_aside "$folder/$1"; }
logged() { grep -c -- "$1" "$folder/Pontix.log" 2>/dev/null || true; }

# One value of Prometheus' answer to a query; nothing while it has none.
query() {
  curl -fsS --max-time 5 -G "http://127.0.0.1:$prometheus_port/api/v1/query" --data-urlencode "query=$1" 2>/dev/null |
    python3 -c 'import json, sys
result = json.load(sys.stdin)["data"]["result"]
print(result[0]["value"][1] if len(result) == 1 else "")' 2>/dev/null || true
}
# Every device's counters, "device outcome value" a line, sorted.
all_jobs() {
  curl -fsS --max-time 5 -G "http://127.0.0.1:$prometheus_port/api/v1/query" --data-urlencode "query=pontix_jobs_total" 2>/dev/null |
    python3 -c 'import json, sys
for r in json.load(sys.stdin)["data"]["result"]:
    print(r["metric"]["device"], r["metric"]["outcome"], r["value"][1])' 2>/dev/null | sort || true
}
# A device's gauge in Prometheus is VALUE.
gauge_is() { [ "$(query "$1{device=\"$2\"}")" = "$3" ]; }
alert_pending() { [ "$(query "ALERTS{alertname=\"$1\",device=\"$2\",alertstate=\"pending\"}")" = 1 ]; }
jobs_as_expected() { [ "$(all_jobs)" = "$expected" ]; }
scrape_error() {
  curl -fsS --max-time 5 "http://127.0.0.1:$exporter_port/metrics" 2>/dev/null | sed -n 's/^node_textfile_scrape_error \(.*\)$/\1/p'
}

map_ports "COM5=$work/display-line" "COM7=$work/courtesy-line"
line_up display
prepare
start_program "$work/pontix.log" "$folder/Pontix.exe"
wait_for '[ -s "$prom" ]'

exporter_port=$(free_port)
prometheus-node-exporter --collector.disable-defaults --collector.textfile \
  --collector.textfile.directory="$textfiles" --web.listen-address="127.0.0.1:$exporter_port" >"$work/exporter.log" 2>&1 &
servers+=($!)
prometheus_port=$(free_port)
cat >"$work/prometheus.yml" <<CONFIG
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files: ['$rules']
scrape_configs:
  - job_name: till
    static_configs:
      - targets: ['127.0.0.1:$exporter_port']
CONFIG
prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/tsdb" \
  --web.listen-address="127.0.0.1:$prometheus_port" >"$work/prometheus.log" 2>&1 &
servers+=($!)
wait_for '[ "$(query "up{job=\"till\"}")" = 1 ]'

# Two receipts answered, three display texts shown.
for n in 1 2; do
  drop "Gestaro/scontrino $n.txt" "SCONTRINO $n\r\nTOTALE 1$n,00\r\n"
  wait_for '[ "$(logged " - Misuratore fiscale - scontrino '$n'.txt - confermato dal driver")" = 1 ]'
done
for n in 1 2 3; do
  drop Display.txt "Testo $n\r\nTotale $n,00\r\n"
  wait_for '[ ! -e "$folder/Display.txt" ] && [ "$(logged " - Display - Display.txt - mostrato sul display")" = '$n' ]'
done
check 'grep -q "Testo 3" "$work/display.bytes"' "the display texts reach the line"

# A pre-bill whose line is not there fails, and the tray warns of the courtesy printer.
drop "CortGestaro/preconto 1.txt" 'N2x:PRECONTO 1\r\nN2x:TOTALE 9,00\r\n'
wait_for '[ "$(logged " - Stampante di cortesia - preconto 1.txt - non stampato")" = 1 ]'
check 'wait_within 30 "gauge_is pontix_device_trouble courtesy 1"' "the courtesy printer's trouble shows in Prometheus"
check 'gauge_is pontix_device_trouble fiscal 0' "the fiscal printer is not in trouble"
check 'wait_within 30 "alert_pending PontixDeviceTrouble courtesy"' \
  "the example alert for a device in trouble is pending"
# The line is back: the next pre-bill prints and the warning ends.
line_up courtesy
drop "CortGestaro/preconto 2.txt" 'N2x:PRECONTO 2\r\nN2x:TOTALE 9,00\r\n'
wait_for '[ "$(logged " - Stampante di cortesia - preconto 2.txt - stampato")" = 1 ]'
check 'wait_within 30 "grep -q \"PRECONTO 2\" \"$work/courtesy.bytes\""' "the second pre-bill reaches its line"
check 'wait_within 30 "gauge_is pontix_device_trouble courtesy 0"' "the courtesy printer's trouble ends in Prometheus"

# A receipt whose driver cannot be started is tried at every tick, and set aside after its 30 s;
# the driver back, the next receipt is answered.
mv "$folder/Driver/RCH Driver.exe" "$folder/Driver/RCH Driver.exe.via"
drop "Gestaro/scontrino 3.txt" 'SCONTRINO 3\r\n'
check 'wait_within 30 "gauge_is pontix_device_trouble fiscal 1"' \
  "the fiscal printer's trouble shows while its receipt is tried again"
wait_within 90 '[ "$(logged " - Misuratore fiscale - scontrino 3.txt - messo da parte")" = 1 ]'
check 'wait_within 30 "gauge_is pontix_jobs_set_aside fiscal 1"' "the receipt set aside is counted in Accantonati"
mv "$folder/Driver/RCH Driver.exe.via" "$folder/Driver/RCH Driver.exe"
drop "Gestaro/scontrino 4.txt" 'SCONTRINO 4\r\n'
wait_for '[ "$(logged " - Misuratore fiscale - scontrino 4.txt - confermato dal driver")" = 1 ]'
check 'wait_within 30 "gauge_is pontix_device_trouble fiscal 0"' "the fiscal printer's trouble ends in Prometheus"

expected=$(printf '%s\n' "courtesy failed 1" "courtesy ok 1" "courtesy set_aside 0" "display failed 0" "display ok 3" \
  "display set_aside 0" "fiscal failed 0" "fiscal ok 3" "fiscal set_aside 1" "receipt failed 0" "receipt ok 0" \
  "receipt set_aside 0")
check 'wait_within 30 jobs_as_expected' "Prometheus has every device's jobs by outcome"
[ "$(all_jobs)" = "$expected" ] || { echo "Prometheus has:"; all_jobs; }

check 'promtool check rules "$rules" >>"$work/promtool.out" 2>&1' "the example alerts pass promtool check rules"
check 'promtool check metrics <"$prom" >>"$work/promtool.out" 2>&1' "the file passes promtool check metrics"
cat "$work/promtool.out"
check '[ "$(scrape_error)" = 0 ]' "node_exporter reads the file without a scrape error"
check '! grep -q $'"'\r'"' "$prom"' "the file has no CR"
check 'gauge_is pontix_jobs_waiting fiscal 0' "no receipt waits"
check 'gauge_is pontix_device_active receipt 0 && gauge_is pontix_device_active display 1' "the devices switched on are active"
check '[ ! -e "$folder/Pontix.prom" ]' "no file in the program folder when Metriche_File names another"
age=$(query 'time() - pontix_last_update_timestamp_seconds')
check 'python3 -c "import sys; sys.exit(0 if 0 <= float(\"${age:-999}\") < 70 else 1)"' "the file was written within the minute ($age s)"
if [ "$fail" -ne 0 ]; then
  echo "--- $prom"; cat "$prom"
  echo "--- Pontix.log"; tail -n 40 "$folder/Pontix.log"
fi
exit $fail
