#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian and the desktops do: what it declares,
# lintian (pedantic: any tag fails), the desktop entry, the AppStream metadata, the icons,
# the hardening of the program; then unpacks it into a scratch root and starts the program
# there the way its desktop entry does.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1
source=$2

cd "$build"
rm -f lightning-rod-calculator_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$PWD"/lightning-rod-calculator_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
# The packages a relation field names, one a line, without their versions.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g; /^$/d' | sort -u; }

# Depends: the libraries dpkg-shlibdeps finds, the X11 plugin coming with libqt6gui6, and
# nothing else: no font (the program's own draws every text it shows), no plugin package.
depends=$(names Depends)
for needed in libqt6widgets6 libqt6gui6; do
    grep -qx "$needed" <<<"$depends" || { echo "FAIL does not depend on $needed: $(field Depends)"; exit 1; }
done
not_libraries=$(grep -v '^lib' <<<"$depends" || true)
[ -z "$not_libraries" ] || { echo "FAIL depends on more than libraries:" $not_libraries; exit 1; }
echo "ok   depends on libraries only: $(field Depends)"
# Qt's Wayland plugin for a native window on Wayland; a CJK font only for characters a
# user types that the program's own font lacks.
for relation in "Recommends qt6-wayland" "Suggests fonts-noto-cjk"; do
    read -r kind wanted <<<"$relation"
    [ "$(names "$kind")" = "$wanted" ] || { echo "FAIL $kind is not just $wanted: $(field "$kind")"; exit 1; }
    echo "ok   $kind: $wanted"
done

# apt must be able to resolve everything the package asks for.
apt-get install --simulate --no-install-recommends "$deb" >/dev/null
echo "ok   apt-get can install it"

# lintian, pedantic: every tag, from error to pedantic, fails the test unless the package
# overrides it (with its reason) in usr/share/lintian/overrides.
tags=$(lintian --pedantic --display-level ">=pedantic" "$deb" 2>/dev/null | grep -E '^[EWIPX]: ' || true)
if [ -n "$tags" ]; then
    echo "FAIL lintian:"; echo "$tags"; exit 1
fi
echo "ok   lintian --pedantic reports nothing"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
id=invalid.lightning_rod_calculator.calculator
entry="$share/applications/$id.desktop"
desktop-file-validate "$entry"
echo "ok   desktop entry is valid"
[ "$(sed -n 's/^Name=//p' "$entry")" = "Lightning Rod Calculator" ]
[ "$(sed -n 's/^Name\[zh_CN\]=//p' "$entry")" = "避雷针计算" ]
echo "ok   desktop entry named in English and in Simplified Chinese"

metainfo="$share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
echo "ok   AppStream metadata is valid and launches the desktop entry"

[ -f "$share/icons/hicolor/scalable/apps/lightning-rod-calculator.svg" ]
for size in 16 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/lightning-rod-calculator.png"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || {
        echo "FAIL no ${size}x${size} icon"; exit 1; }
done
# The SVG is the window's icon redrawn: at 32 pixels the two are the same picture.
differing=$(compare -metric AE "$share/icons/hicolor/32x32/apps/lightning-rod-calculator.png" \
            "$source/ui/MAINICON.xpm" null: 2>&1 || true)
[ "$differing" = "0" ] || { echo "FAIL 32x32 icon differs from MAINICON in $differing pixels"; exit 1; }
echo "ok   icons: scalable, and 16 to 256 pixels, the 32-pixel one the window's own"

man --warnings -l "$share/man/man1/lightning-rod-calculator.1.gz" >/dev/null
grep -q "^License: Expat" "$share/doc/lightning-rod-calculator/copyright"
grep -q "^License: OFL-1.1" "$share/doc/lightning-rod-calculator/copyright"
grep -q "^License: bitstream-vera" "$share/doc/lightning-rod-calculator/copyright"
echo "ok   manual page, and a copyright file with the program's and the font's licences (DejaVu's too)"

# Hardening as Debian builds it (what hardening-check looks at).
program="$root/usr/bin/lightning-rod-calculator"
elf() { readelf -W "$@" "$program"; }  # read whole, so that grep -q cannot cut it short
header=$(elf -h) segments=$(elf -l) dynamic=$(elf -d) symbols=$(elf --dyn-syms) sections=$(elf -S)
grep -q 'Type: *DYN' <<<"$header" || { echo "FAIL not PIE"; exit 1; }
grep -q GNU_RELRO <<<"$segments" || { echo "FAIL no RELRO"; exit 1; }
grep -q BIND_NOW <<<"$dynamic" || { echo "FAIL not -z now"; exit 1; }
grep -q __stack_chk_fail <<<"$symbols" || { echo "FAIL no stack protector"; exit 1; }
if grep -q '\.debug_\|\.symtab\|\.comment' <<<"$sections"; then echo "FAIL not stripped"; exit 1; fi
echo "ok   stripped, PIE, RELRO, -z now, stack protector"

command=$(sed -n 's/^Exec=//p' "$entry")
program=$(PATH="$root/usr/bin:$PATH" command -v "$command")
[ "$program" = "$root/usr/bin/lightning-rod-calculator" ]
/usr/bin/python3 "$source/tests/x11/real_program_test.py" "$program" "$build/screenshots-installed" --just-start
