#!/usr/bin/env bash
# The Windows program as shipped: it imports only Windows' own DLLs; its installer, run
# silently, puts it under Program Files with a Start-menu entry and an entry in the list
# of installed programs; the uninstaller, run silently, takes all of that away again.
# Usage, in the test prefix: wine-test run PREFIX installer_test.sh INSTALLER PROGRAM
set -euo pipefail
installer=$1
program=$2

fail() {
    echo "FAIL $*"
    exit 1
}

for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/.*DLL Name: //p'); do
    case "${dll,,}" in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | uxtheme.dll | msvcrt.dll | \
        ole32.dll | oleacc.dll) ;;
    *) fail "the program needs $dll, which Windows does not bring" ;;
    esac
done
echo "ok   imports only Windows' own DLLs"

# Its resources: the icon the window asks for, the product's name in the version
# information (UTF-16, as windres writes it back), and the manifest that turns on visual
# styles and per-monitor dpi awareness.
resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc 2>/dev/null)
grep -q '"MAINICON" 14 /\* RT_GROUP_ICON \*/' <<<"$resources" || fail "no icon MAINICON"
product=$(printf '%s' 避雷针计算 | iconv -f UTF-8 -t UTF-16BE | od -An -tx1 | tr -d ' \n' |
    sed 's/\(....\)/\\x\1/g')
grep -qF "VALUE \"ProductName\", L\"$product\"" <<<"$resources" ||
    fail "the version information does not name the product 避雷针计算"
for setting in Microsoft.Windows.Common-Controls PerMonitorV2; do
    grep -aq "$setting" "$program" || fail "the manifest lacks $setting"
done
echo "ok   icon, version information and manifest"

drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/避雷针计算"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/避雷针计算.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LightningRodCalculator'

wine "$installer" /S >/dev/null 2>&1 || fail "the installer failed"
cmp -s "$folder/lightning-rod-calculator.exe" "$program" || fail "program not installed"
for licence in LICENSE.txt OFL.txt; do
    [ -s "$folder/$licence" ] || fail "no $licence beside the program"
done
echo "ok   installs the program and its licences under Program Files"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$link" ] || fail "no Start-menu entry"
echo "ok   a Start-menu entry 避雷针计算"
# Wine writes a console program's output in the Windows code page; an exported key is
# UTF-16 whatever the locale.
registered() {
    rm -f "$drive/uninstall-key.reg"
    wine reg export "$key" 'C:\uninstall-key.reg' >/dev/null 2>&1 || true
    [ -f "$drive/uninstall-key.reg" ] && iconv -f UTF-16 -t UTF-8 "$drive/uninstall-key.reg"
}
registered | grep -q '"DisplayName"="避雷针计算"' || fail "not among the installed programs"
echo "ok   among the installed programs as 避雷针计算"

# The uninstaller runs from a copy of itself and returns at once; the copy does the work.
wine "$folder/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
for _ in $(seq 150); do
    [ -e "$folder" ] || [ -e "$link" ] || break
    sleep 0.2
done
[ ! -e "$folder" ] || fail "the program's folder is still there: $(ls "$folder")"
[ ! -e "$link" ] || fail "the Start-menu entry is still there"
if registered | grep -q DisplayName; then
    fail "still among the installed programs"
fi
echo "ok   uninstalls everything"
