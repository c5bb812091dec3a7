#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a prefix of its own: installed
# silently, its files, Start menu entry and uninstall key checked, the program started
# from the Start menu entry until its window shows, then uninstalled, leaving nothing.
#
# usage: check-installer.sh CPACK CPACK_CONFIG WORK_DIR WINE_ENV PROGRAM
#   PROGRAM  the pivolette.exe the installer must carry
set -euo pipefail
cpack=$1 config=$2 work=$3 wine_env=$4 program=$5
# shellcheck source=tools/poll.sh
source "$(dirname "$0")/../../tools/poll.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$work"
env_root="$work/wine"
drive="$env_root/prefix/drive_c"
folder="$drive/Program Files/Pivolette"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pivolette.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pivolette'
exe_path='C:\Program Files\Pivolette\pivolette.exe'

wine() { bash "$wine_env" "$env_root" run "$@" </dev/null; }
on_display() { bash "$wine_env" "$env_root" shell "$@" </dev/null; }
registry_value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
registered() { wine reg query "$key" /v EstimatedSize >/dev/null 2>&1; }
window_id() { on_display xdotool search --onlyvisible --name '^Pivolette$' 2>/dev/null | head -n 1; }
window_shown() { [[ -n $(window_id) ]]; }
window_gone() { [[ -z $(window_id) ]]; }
all_removed() { [[ ! -e $folder && ! -e $link ]] && ! registered; }

rm -rf "$work/package"
"$cpack" --config "$config" -G NSIS -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the installer"; }
installer=$(find "$work/package" -maxdepth 1 -name 'pivolette-*.exe' | head -n 1)
[[ -n $installer ]] || fail "no installer in $work/package"

# A prefix left behind by an interrupted run starts again from scratch.
trap 'bash "$wine_env" "$env_root" stop' EXIT
if [[ -e $folder || -e $link ]]; then
    bash "$wine_env" "$env_root" stop
    rm -rf "$env_root"
fi
bash "$wine_env" "$env_root" start

wine "$installer" /S
# An installer that asks for administrator rights may return while an elevated copy of
# itself does the work: its last step writes the estimated size.
poll 200 registered || fail "the installer did not register its uninstaller"

for file in pivolette.exe LICENCE.txt LISEZMOI.txt Uninstall.exe; do
    [[ -f "$folder/$file" ]] || fail "C:\\Program Files\\Pivolette\\$file is missing"
done
cmp -s "$folder/pivolette.exe" "$program" || fail "the installed pivolette.exe is not the one built"

[[ -f $link ]] || fail "no Start menu entry Pivolette.lnk for all users"
grep -aqF "$exe_path" "$link" || fail "the Start menu entry does not start $exe_path"
strings -a -el "$link" | grep -qF "$exe_path" || fail "the Start menu entry takes no icon from pivolette.exe"

[[ $(registry_value DisplayName) == Pivolette ]] || fail "uninstall key: DisplayName is '$(registry_value DisplayName)'"
[[ $(registry_value DisplayIcon) == "$exe_path,0" ]] || fail "uninstall key: no icon"
[[ $(registry_value UninstallString) == '"C:\Program Files\Pivolette\Uninstall.exe"' ]] ||
    fail "uninstall key: UninstallString is '$(registry_value UninstallString)'"

# Started the way a user starts it, from the Start menu entry.
wine start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pivolette.lnk'
poll 600 window_shown || fail "the installed program showed no window titled Pivolette"
eval "$(on_display xdotool getwindowgeometry --shell "$(window_id)")"
((WIDTH >= 400 && HEIGHT >= 400)) || fail "the window is ${WIDTH} x ${HEIGHT}, smaller than its 400 x 400 field"
wine taskkill /im pivolette.exe >/dev/null
poll 400 window_gone || fail "the program did not close"

wine 'C:\Program Files\Pivolette\Uninstall.exe' /S
# The uninstaller runs from a copy of itself and returns at once.
poll 400 all_removed || fail "the uninstaller left the folder, the Start menu entry or the uninstall key"
left=$(find "$drive" -iname '*pivolette*' | head -n 5)
[[ -z $left ]] || fail "left after uninstalling: $left"
echo "installer $(stat -c %s "$installer") bytes: installed, started, uninstalled"
