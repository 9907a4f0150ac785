#!/usr/bin/env bash
# The Windows program as shipped: it imports only Windows' own DLLs; its installer, run
# silently, installs it for all users or for the current user only, each with its own
# folder, Start-menu entry and entry among the installed programs; it upgrades an earlier
# installation in place and refuses to overwrite a running calculator, as does the
# uninstaller, which otherwise takes away exactly what its mode installed. The licences,
# installed and in the zip, have Windows line endings.
# The program and the installer are both for the Windows their names say (…-win32-…,
# …-win64-…).
# Usage, in the test prefix (LRC_MINGW_TRIPLET: the binutils of the build's MinGW-w64):
#   wine-test run PREFIX installer_test.sh INSTALLER PROGRAM ZIP LICENSE FONT-LICENSE
#                                          FILL-FONT-LICENSE
set -euo pipefail
installer=$1
program=$2
zip=$3
declare -A licence_sources=([LICENSE.txt]=$4 [OFL.txt]=$5 [DejaVu.txt]=$6)
triplet=${LRC_MINGW_TRIPLET:-x86_64-w64-mingw32}

fail() {
    echo "FAIL $*"
    exit 1
}

name=$(basename "$installer")
[[ $name =~ ^lightning-rod-calculator-(.*)-(win32|win64)-setup\.exe$ ]] ||
    fail "the installer's name $name says neither win32 nor win64"
version=${BASH_REMATCH[1]}
declare -A pe_format=([win32]=pei-i386 [win64]=pei-x86-64)
expected=${pe_format[${BASH_REMATCH[2]}]}
[[ $(basename "$zip") == "lightning-rod-calculator-$version-${BASH_REMATCH[2]}.zip" ]] ||
    fail "the zip's name $(basename "$zip") does not match the installer's $name"
for exe in "$program" "$installer"; do
    format=$("$triplet-objdump" -f "$exe" | sed -n 's/.*file format //p')
    [ "$format" = "$expected" ] || fail "$(basename "$exe") is $format, not $expected"
done
echo "ok   the program and the installer are $expected"

for dll in $("$triplet-objdump" -p "$program" | sed -n 's/.*DLL Name: //p'); do
    case "${dll,,}" in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | uxtheme.dll | msvcrt.dll | \
        ole32.dll | oleacc.dll | comdlg32.dll) ;;
    *) fail "the program needs $dll, which Windows does not bring" ;;
    esac
done
echo "ok   imports only Windows' own DLLs"

# Its resources: the icon the window asks for, the product's name in the version
# information (UTF-16, as windres writes it back), and the manifest that turns on visual
# styles and per-monitor dpi awareness.
resources=$("$triplet-windres" -i "$program" -O rc 2>/dev/null)
grep -q '"MAINICON" 14 /\* RT_GROUP_ICON \*/' <<<"$resources" || fail "no icon MAINICON"
product=$(printf '%s' 避雷针计算 | iconv -f UTF-8 -t UTF-16BE | od -An -tx1 | tr -d ' \n' |
    sed 's/\(....\)/\\x\1/g')
grep -qF "VALUE \"ProductName\", L\"$product\"" <<<"$resources" ||
    fail "the version information does not name the product 避雷针计算"
for setting in Microsoft.Windows.Common-Controls PerMonitorV2; do
    grep -aq "$setting" "$program" || fail "the manifest lacks $setting"
done
echo "ok   icon, version information and manifest"


# The installer's manifest: administrator rights only when the account has them, so that
# a standard account can install for itself.
manifest=$("$triplet-windres" -i "$installer" -O rc 2>/dev/null |
    sed -n '/ 24 \/\* RT_MANIFEST \*\//,/^END/p' | grep -o '\\x[0-9a-f]\{4\}' |
    sed 's/\\x\(..\)\(..\)/\2\1/' | tr -d '\n' | xxd -r -p)
grep -q 'requestedExecutionLevel level="highestAvailable"' <<<"$manifest" ||
    fail "the installer's manifest does not ask for highestAvailable: $manifest"
echo "ok   the installer does not require administrator rights"

# Same text as the source, every line ending in CR LF.
crlf_copy() { # FILE SOURCE
    LC_ALL=C grep -q $'\r$' "$1" && ! LC_ALL=C grep -qv $'\r$' "$1" &&
        cmp -s <(tr -d '\r' <"$1") "$2"
}

unpacked=$(mktemp -d)
calculator=
trap 'rm -rf "$unpacked"; [ -z "$calculator" ] || kill "$calculator" 2>/dev/null || true' EXIT
unzip -q "$zip" -d "$unpacked"
cmp -s "$unpacked/lightning-rod-calculator/lightning-rod-calculator.exe" "$program" ||
    fail "the zip does not hold the program"
for licence in "${!licence_sources[@]}"; do
    crlf_copy "$unpacked/lightning-rod-calculator/$licence" "${licence_sources[$licence]}" ||
        fail "$licence in the zip is not the licence with Windows line endings"
done
echo "ok   the zip: the program, and the licences with Windows line endings"

drive="$WINEPREFIX/drive_c"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\LightningRodCalculator'
user_profile="$drive/users/$(id -un)"
start_menu='Microsoft/Windows/Start Menu/Programs/避雷针计算.lnk'
# Per mode: its folder, its Start-menu entry, the hive of its uninstall key.
declare -A folder=(
    [AllUsers]="$drive/Program Files/避雷针计算"
    [CurrentUser]="$user_profile/AppData/Local/Programs/避雷针计算")
declare -A link=(
    [AllUsers]="$drive/ProgramData/$start_menu"
    [CurrentUser]="$user_profile/AppData/Roaming/$start_menu")
declare -A hive=([AllUsers]=HKLM [CurrentUser]=HKCU)

# The values of a mode's uninstall key, "name"="value" a line, or nothing. Wine writes a
# console program's output in the Windows code page; an exported key is UTF-16 whatever
# the locale.
registered() { # MODE
    rm -f "$drive/uninstall-key.reg"
    wine reg export "${hive[$1]}\\$key" 'C:\uninstall-key.reg' >/dev/null 2>&1 || true
    if [ -f "$drive/uninstall-key.reg" ]; then
        iconv -f UTF-16 -t UTF-8 "$drive/uninstall-key.reg" | tr -d '\r' | grep '^"'
    fi
    return 0
}
# A wine command started while the last one's wineserver is still going away now and then
# fails at once, so the ones whose failure would end the script are tried again.
windows_path() { # UNIX-PATH
    local path
    for _ in 1 2 3; do
        path=$(wine winepath -w "$1" 2>/dev/null) && break
        sleep 1
    done
    [ -n "${path:-}" ] || fail "winepath could not name $1"
    tr -d '\r' <<<"$path"
}

installed() { # MODE VERSION
    local mode=$1 dir=${folder[$1]} values
    cmp -s "$dir/lightning-rod-calculator.exe" "$program" || fail "$mode: program not installed"
    for licence in "${!licence_sources[@]}"; do
        crlf_copy "$dir/$licence" "${licence_sources[$licence]}" ||
            fail "$mode: $licence is not the licence with Windows line endings"
    done
    [ -f "$dir/uninstall.exe" ] || fail "$mode: no uninstaller"
    [ -f "${link[$mode]}" ] || fail "$mode: no Start-menu entry"
    values=$(registered "$mode")
    local windows_dir
    windows_dir=$(windows_path "$dir" | sed 's/\\/\\\\/g')
    for value in '"DisplayName"="避雷针计算"' "\"DisplayVersion\"=\"$2\"" \
        "\"InstallLocation\"=\"$windows_dir\""; do
        grep -qxF "$value" <<<"$values" || fail "$mode: the uninstall key lacks $value: $values"
    done
}

gone() { # MODE
    [ ! -e "${folder[$1]}" ] || fail "$1: the folder is still there: $(ls "${folder[$1]}")"
    [ ! -e "${link[$1]}" ] || fail "$1: the Start-menu entry is still there"
    [ -z "$(registered "$1")" ] || fail "$1: still among the installed programs"
}

# The uninstaller runs from a copy of itself and returns at once; the copy does the work.
uninstall() { # MODE
    wine "${folder[$1]}/uninstall.exe" /S >/dev/null 2>&1 || fail "$1: the uninstaller failed"
    for _ in $(seq 150); do
        [ -e "${folder[$1]}" ] || [ -e "${link[$1]}" ] || break
        sleep 0.2
    done
}

# What a failed earlier run may have left in the prefix.
for mode in AllUsers CurrentUser; do
    rm -rf "${folder[$mode]}" "${link[$mode]}"
    wine reg delete "${hive[$mode]}\\$key" /f >/dev/null 2>&1 || true
done

for mode in AllUsers CurrentUser; do
    wine "$installer" /S "/$mode" >/dev/null 2>&1 || fail "$mode: the installer failed"
    installed "$mode" "$version"
done
echo "ok   installs for all users and for the current user, each with its own entry"

# An earlier version of the per-user installation, in the same folder: the upgrade keeps
# one entry and updates its version.
for _ in 1 2 3; do
    wine reg add "HKCU\\$key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1 && break
    sleep 1
done
grep -qxF '"DisplayVersion"="0.9.0"' <<<"$(registered CurrentUser)" ||
    fail "could not set the earlier version in the uninstall key"
rm "${folder[CurrentUser]}/OFL.txt" || fail "no OFL.txt to remove before the upgrade"
wine "$installer" /S /CurrentUser >/dev/null 2>&1 || fail "the upgrade failed"
installed CurrentUser "$version"
installed AllUsers "$version"

# Installed into another folder: the earlier one goes, and the one entry names the new.
# (No space in that folder: Wine would quote the argument, which /D= must not be.)
default_folder=${folder[CurrentUser]}
for dir in "$user_profile/AppData/Local/Programs/LightningRod" "$default_folder"; do
    wine "$installer" /S /CurrentUser "/D=$(windows_path "$dir")" >/dev/null 2>&1 ||
        fail "installing into $dir failed"
    [ ! -e "${folder[CurrentUser]}" ] || fail "the earlier folder ${folder[CurrentUser]} is left"
    folder[CurrentUser]=$dir
    installed CurrentUser "$version"
done
echo "ok   upgrades in place, or moves to another folder"

# A calculator started from a mode's folder: the installer and the uninstaller (run in
# place, to see its exit status) fail and leave everything as it was; once it is closed,
# the installer succeeds.
for mode in CurrentUser AllUsers; do
    exe="${folder[$mode]}/lightning-rod-calculator.exe"
    wine "$exe" >/dev/null 2>&1 &
    calculator=$!
    for _ in $(seq 100); do
        grep -q 'lightning-rod-calculator.exe' "/proc/$calculator/maps" 2>/dev/null && break
        sleep 0.1
    done
    grep -q 'lightning-rod-calculator.exe' "/proc/$calculator/maps" ||
        fail "$mode: the calculator did not start"
    if wine "$installer" /S "/$mode" >/dev/null 2>&1; then
        fail "$mode: the installer overwrote a running calculator"
    fi
    # _?= must not be quoted either: the short form of the folder has no space.
    short=$(wine winepath -s "$(windows_path "${folder[$mode]}")" 2>/dev/null | tr -d '\r')
    if wine "${folder[$mode]}/uninstall.exe" /S "_?=$short" >/dev/null 2>&1; then
        fail "$mode: the uninstaller removed a running calculator"
    fi
    installed "$mode" "$version"
    kill "$calculator"
    wait "$calculator" 2>/dev/null || true
    calculator=
    wine "$installer" /S "/$mode" >/dev/null 2>&1 || fail "$mode: the installer failed"
    installed "$mode" "$version"
done
echo "ok   installer and uninstaller refuse while the calculator runs"

# Each uninstaller takes away its own mode's installation and leaves the other alone.
uninstall CurrentUser
gone CurrentUser
installed AllUsers "$version"
uninstall AllUsers
gone AllUsers
echo "ok   uninstalls each mode, leaving nothing"
