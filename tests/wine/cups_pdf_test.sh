#!/usr/bin/env bash
# The Windows program prints a book through Wine's spooler to a real printer: a PDF printer
# of CUPS's (Debian's printer-driver-cups-pdf), the system's default, on a private CUPS
# scheduler of this test's own, set up in a temporary folder and listening on a socket
# there. A PDF must come out with as many pages as the program laid out. cups-pdf's
# backend runs only as root; where this user is not root, or the scheduler cannot start,
# the test is skipped (status 77) and says why.
# Usage, in the test prefix: wine-test run PREFIX cups_pdf_test.sh WIN32_PRINT_TESTS_EXE
set -euo pipefail
tests=$1
queue=lrc-test-pdf

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL $*"
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "cups-pdf's backend prints only for a scheduler run as root"
for tool in cupsd lpadmin lpstat pdfinfo; do
    command -v "$tool" >/dev/null || skip "no $tool (scripts/setup installs it)"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$backend" ] && [ -f "$ppd" ] || skip "no cups-pdf (scripts/setup installs it)"

dir=$(mktemp -d /tmp/lrc-cups.XXXXXX)
scheduler=""
out=""
out_was_there=yes
marker=$dir/started
cleanup() {
    if [ -n "$scheduler" ]; then
        kill "$scheduler" 2>/dev/null || true
        wait "$scheduler" 2>/dev/null || true
    fi
    # The PDFs this test made, and nothing else of the folder they went to.
    if [ -n "${out:-}" ] && [ -d "$out" ]; then
        find "$out" -maxdepth 1 -name '*.pdf' -newer "$marker" -delete 2>/dev/null || true
        [ -n "$out_was_there" ] || rmdir "$out" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
touch "$marker"

# The scheduler's every file in the folder: nothing of the system's CUPS is touched, and a
# CUPS already running goes on as it was.
mkdir -p "$dir"/{spool,cache,state,log,tmp}
chmod 755 "$dir"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
LogLevel warn
ErrorLog $dir/log/error_log
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF
export CUPS_SERVER=$dir/cups.sock
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
scheduler=$!
for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$scheduler" 2>/dev/null || break
    sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" ||
    skip "the CUPS scheduler did not start: $(tail -3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"

# Wine's PostScript driver sends the font's outlines as Type 42 where the printer says it
# takes them, reading TrueType tables that the program's CFF font does not have: Wine
# faults there. The queue's description says it takes none, so that the driver sends
# outlines it has drawn itself.
sed 's/^\*TTRasterizer:.*/*TTRasterizer: None/' "$ppd" >"$dir/$queue.ppd"
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$dir/$queue.ppd" 2>/dev/null ||
    fail "lpadmin could not add the PDF printer"
lpadmin -d "$queue" || fail "lpadmin could not make the PDF printer the default"

# Where cups-pdf writes: its Out, in the home of the job's user (root here).
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$(getent passwd "$(id -un)" | cut -d: -f6)}
out_was_there=""
[ ! -d "$out" ] || out_was_there=yes

log=$dir/log/program
# A refusal shows its box, which nobody here closes: the wait is bounded.
LRC_TEST_PRINTER=$queue timeout 60 wine "$tests" --gtest_also_run_disabled_tests \
    --gtest_filter=Win32Printing.DISABLED_PrintsTheBookOnThePrinterNamed >"$log" 2>&1 ||
    fail "the program did not print: $(tail -5 "$log" | tr '\n' ' ')"
pages=$(sed -n 's/^pages laid out: \([0-9]\+\).*/\1/p' "$log")
[ -n "$pages" ] || fail "the program said nothing of its pages: $(tail -5 "$log" | tr '\n' ' ')"
echo "ok   the program printed its book of $pages pages to the default printer"

pdf=""
for _ in $(seq 150); do
    if [ -z "$(lpstat -o 2>/dev/null)" ] && [ -d "$out" ]; then
        pdf=$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$marker" | head -1)
        [ -n "$pdf" ] && break
    fi
    sleep 0.2
done
[ -n "$pdf" ] || fail "no PDF in $out: $(tail -5 "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
got=$(pdfinfo "$pdf" | sed -n 's/^Pages:[[:space:]]*//p')
[ "$got" = "$pages" ] || fail "the PDF has $got pages, the program laid out $pages"
pdfinfo "$pdf" | grep -q "(A4)" || fail "the PDF is not on A4: $(pdfinfo "$pdf" | grep 'Page size')"
echo "ok   cups-pdf wrote a PDF of $got pages on A4"
