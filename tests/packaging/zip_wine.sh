#!/usr/bin/env bash
# A zip package: it holds exactly Pontix.exe, LEGGIMI.txt and _Pontix.ini; the exe is the
# architecture the name says, carries the version of the name in its version resource and no
# symbol table (the exe with its symbols lies beside the zip); the texts are Windows texts, the
# sample _Pontix.ini the one printed from the key table, LEGGIMI in the system code page with its
# accents; unzipped into a folder, the exe starts under Wine and settles in.
# Usage: zip_wine.sh ZIP x64|x86 PREFIX
set -euo pipefail
zipfile=$1
arch=$2
source "$(dirname "${BASH_SOURCE[0]}")/../integration/lib.sh"
use_wine_prefix "$3"
needs_commands unzip

version=$(basename "$zipfile" | sed -n "s/^Pontix-\(.*\)-$arch\.zip\$/\1/p")
check '[ -n "$version" ]' "the name is Pontix-<version>-$arch.zip"

check '[ "$(unzip -Z1 "$zipfile" | sort | tr "\n" " ")" = "LEGGIMI.txt Pontix.exe _Pontix.ini " ]' \
  "the zip holds exactly Pontix.exe, LEGGIMI.txt and _Pontix.ini"
folder="$work/Pontix"
mkdir -p "$folder"
unzip -q "$zipfile" -d "$folder"

expected_machine=$([ "$arch" = x64 ] && echo 8664 || echo 014c)
check '[ "$(pe_machine "$folder/Pontix.exe")" = "$expected_machine" ]' "Pontix.exe is built for $arch"
# The COFF header's symbol count: none in what the shop gets, all of them in the file kept for
# crash reports.
pe_symbols() { pe_number "$1" 16; }
symbols_exe="$(dirname "$zipfile")/Pontix-$version-$arch-symbols.exe"
check '[ "$(pe_symbols "$folder/Pontix.exe")" = 0 ]' "the shipped Pontix.exe carries no symbol table"
check '[ -f "$symbols_exe" ] && [ "$(pe_symbols "$symbols_exe")" -gt 0 ]' "the exe with its symbols is kept beside the zip"
check '[ "$(stat -c %s "$folder/Pontix.exe")" -lt "$(stat -c %s "$symbols_exe")" ]' "the shipped exe is the smaller one"
# A crash report names its exe by the header's time stamp, and its addresses are read in the
# symbol file: the same stamp in both, and the file names an address's source line.
pe_time_stamp() { pe_number "$1" 8; }
check '[ "$(pe_time_stamp "$folder/Pontix.exe")" = "$(pe_time_stamp "$symbols_exe")" ]' \
  "the shipped exe and its symbol file carry the same time stamp"
tools=$([ "$arch" = x64 ] && echo x86_64-w64-mingw32 || echo i686-w64-mingw32)
if command -v "$tools-addr2line" >/dev/null; then
  winmain=$("$tools-nm" "$symbols_exe" | awk '$3 ~ /^_?WinMain(@16)?$/ && !found { print "0x" $1; found = 1 }')
  check '[ -n "$winmain" ] && "$tools-addr2line" -e "$symbols_exe" "$winmain" | grep -q "WinMain.cpp:[0-9]"' \
    "the symbol file names the source line of an address in the exe"
fi
utf16_version=$(printf '%s' "$version" | iconv -f ASCII -t UTF-16LE | od -An -tx1 | tr -d ' \n')
check 'od -An -tx1 -v "$folder/Pontix.exe" | tr -d " \n" | grep -q "$utf16_version"' \
  "the version resource says $version"
for text in LEGGIMI.txt _Pontix.ini; do
  check '[ "$(grep -c $'"'"'\r$'"'"' "$folder/$text")" = "$(wc -l <"$folder/$text")" ]' "$text has CR LF lines"
done
check 'grep -q "PONTIX $version" "$folder/LEGGIMI.txt"' "LEGGIMI.txt names the version"
# "è" is the one byte E8 of the system code page, not the two of UTF-8; no apostrophe stands
# for an accent.
check 'grep -q $'"'"'\xe8'"'"' "$folder/LEGGIMI.txt" && ! iconv -f UTF-8 -t UTF-16 "$folder/LEGGIMI.txt" >/dev/null 2>&1' \
  "LEGGIMI.txt has its accented letters in the system code page"
check '! iconv -f CP1252 -t UTF-8 "$folder/LEGGIMI.txt" | grep -nE "[AEIOUaeiou]'"'"'([^[:alpha:]]|\$)"' \
  "LEGGIMI.txt has no apostrophe in place of an accent"
source_folder="$(dirname "${BASH_SOURCE[0]}")/../../packaging"
check 'sed "s/\$/\r/" "$source_folder/_Pontix.ini" | cmp -s - "$folder/_Pontix.ini"' \
  "_Pontix.ini is the sample printed from the key table, with CR LF lines"
# Every line of the sample is a comment, the section header or a key.
check '! tr -d "\r" <"$folder/_Pontix.ini" | LC_ALL=C grep -avE "^(;.*|\[VARIE\]|[A-Za-z_]+=.*)\$"' \
  "_Pontix.ini holds only comments, [VARIE] and keys"
[ $fail -eq 0 ] || exit 1

[ -n "${DISPLAY:-}" ] || { echo "no display: the start under Wine skipped"; exit 77; }
if [ "$arch" = x86 ] && ! { [ -e /usr/lib/wine/wine ] || [ -e /usr/lib/i386-linux-gnu/wine ]; }; then
  echo "no 32-bit Wine (wine32:i386): the start of the x86 exe skipped"; exit 77
fi
at_exit+=('for p in $(pontix_pids); do kill "$p"; done; wineserver -w >/dev/null 2>&1')
boot_wine_prefix
start_program "$work/pontix.log" "$folder/Pontix.exe"
wait_for 'grep -q "^RunTimeGestaro=" "$folder/_Pontix.ini" && [ -d "$folder/IN" ]'
check 'kill -0 "${pids[0]}"' "the $arch exe keeps running"
check 'grep -q "^; Impostazioni di Pontix" "$folder/_Pontix.ini"' "the sample's comments survive the start"
check 'grep -q "^MF_Buffer=0" "$folder/_Pontix.ini"' "the sample's keys are read and kept"
[ $fail -eq 0 ] && echo "the $arch zip holds its three files and its exe starts under Wine"
exit $fail
