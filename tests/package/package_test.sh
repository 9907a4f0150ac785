#!/usr/bin/env bash
# Builds the Debian package, checks what it declares, unpacks it into a scratch root and
# starts the program there the way its desktop entry does.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1
source=$2

cd "$build"
rm -f lightning-rod-calculator_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$PWD"/lightning-rod-calculator_*.deb)
echo "package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins fonts-noto-cjk; do
    case "$depends" in *"$needed"*) echo "ok   depends on $needed" ;;
        *) echo "FAIL does not depend on $needed: $depends"; exit 1 ;; esac
done

# apt must be able to resolve everything the package asks for.
apt-get install --simulate --no-install-recommends "$deb" >/dev/null
echo "ok   apt-get can install it"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
entry="$root/usr/share/applications/lightning-rod-calculator.desktop"
desktop-file-validate "$entry"
echo "ok   desktop entry is valid"
[ -f "$root/usr/share/icons/hicolor/32x32/apps/lightning-rod-calculator.xpm" ]
echo "ok   icon installed"

command=$(sed -n 's/^Exec=//p' "$entry")
program=$(PATH="$root/usr/bin:$PATH" command -v "$command")
[ "$program" = "$root/usr/bin/lightning-rod-calculator" ]
/usr/bin/python3 "$source/tests/x11/real_program_test.py" "$program" "$build/screenshots-installed" --just-start
