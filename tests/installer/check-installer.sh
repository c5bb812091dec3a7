#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a prefix of its own, silently:
#   1. installed for all users: its files, Start menu entry, uninstall key and version
#      information;
#   2. installed again into another folder: one copy left, one entry, naming the new
#      folder; the program started from the Start menu entry until its window shows;
#   3. while the program runs, installing again and uninstalling both stop with a failure
#      status and leave every file, the entry and the key in place;
#   4. installed for the current user only: the copy for all users goes, the new one sits
#      under the user's profile with its own Start menu entry and key under HKCU;
#   5. installed for the current user again, then into another folder of the profile: one
#      copy left, one entry under HKCU, naming the new folder;
#   6. uninstalled, leaving nothing.
#
# usage: check-installer.sh CPACK CPACK_CONFIG WORK_DIR WINE_ENV PROGRAM
#   PROGRAM  the pivolette.exe the installer must carry
set -eEuo pipefail
# A step that stops the check says where.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" ended with status $?" >&2' ERR
cpack=$1 config=$2 work=$3 wine_env=$4 program=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/poll.sh
source "$here/../../tools/poll.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$work"
env_root="$work/wine"
drive="$env_root/prefix/drive_c"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Pivolette'
all_users_dir='C:\Program Files\Pivolette'
other_dir='C:\Jeux\Pivolette'
all_users_link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pivolette.lnk'

wine() { bash "$wine_env" "$env_root" run "$@" </dev/null; }
on_display() { bash "$wine_env" "$env_root" shell "$@" </dev/null; }
# The Linux path of a Windows one.
unix_path() { printf '%s\n' "$drive/$(printf '%s' "${1#C:\\}" | tr '\\' /)"; }
# registry_value HIVE NAME: a value of the uninstall key under HKLM or HKCU.
registry_value() {
    wine reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# The installer writes the estimated size last.
registered() { wine reg query "$1\\$key" /v EstimatedSize >/dev/null 2>&1; }
copies() { find "$drive" -iname pivolette.exe | sort; }
# The uninstall entries, of any key name, that name Pivolette, under both hives.
entries() {
    local hive
    for hive in HKLM HKCU; do
        wine reg query "$hive\\${key%\\Pivolette}" /s 2>/dev/null | tr -d '\r' |
            grep -E '^ *DisplayName +REG_SZ +Pivolette$' | sed "s/^/$hive /" || true
    done
}
window_id() { on_display xdotool search --onlyvisible --name '^Pivolette$' 2>/dev/null | head -n 1; }
window_shown() { [[ -n $(window_id) ]]; }
window_gone() { [[ -z $(window_id) ]]; }
version_of() { python3 "$here/pe-resources.py" version "$1" | grep -E '^(ProductName|ProductVersion|CompanyName|LegalCopyright)='; }

# install ARGUMENT...: runs the installer; its exit status is the installer's.
install() { wine "$installer" /S "$@"; }

# check_install HIVE FOLDER LINK: the install the key under HIVE names is complete in
# FOLDER, with its Start menu entry LINK, and it is the only copy.
check_install() {
    local hive=$1 dir=$2 link=$3 folder
    folder=$(unix_path "$dir")
    for file in pivolette.exe LICENCE.txt LISEZMOI.txt Uninstall.exe; do
        [[ -f "$folder/$file" ]] || fail "$dir\\$file is missing"
    done
    cmp -s "$folder/pivolette.exe" "$program" || fail "the installed pivolette.exe is not the one built"
    [[ $(copies) == "$folder/pivolette.exe" ]] || fail "not one copy of pivolette.exe but: $(copies)"

    [[ -f $(unix_path "$link") ]] || fail "no Start menu entry $link"
    grep -aqF "$dir\\pivolette.exe" "$(unix_path "$link")" || fail "the Start menu entry does not start $dir\\pivolette.exe"
    strings -a -el "$(unix_path "$link")" | grep -qF "$dir\\pivolette.exe" ||
        fail "the Start menu entry takes no icon from pivolette.exe"

    [[ $(registry_value "$hive" DisplayName) == Pivolette ]] || fail "$hive key: DisplayName is '$(registry_value "$hive" DisplayName)'"
    [[ $(registry_value "$hive" DisplayIcon) == "$dir\\pivolette.exe,0" ]] || fail "$hive key: no icon"
    [[ $(registry_value "$hive" InstallLocation) == "$dir" ]] ||
        fail "$hive key: InstallLocation is '$(registry_value "$hive" InstallLocation)', not $dir"
    [[ $(registry_value "$hive" UninstallString) == "\"$dir\\Uninstall.exe\"" ]] ||
        fail "$hive key: UninstallString is '$(registry_value "$hive" UninstallString)'"
    local other=HKCU
    [[ $hive == HKCU ]] && other=HKLM
    ! registered "$other" || fail "an uninstall key is left under $other as well"
    (($(entries | wc -l) == 1)) || fail "not one uninstall entry but: $(entries | tr '\n' ';')"
}

rm -rf "$work/package"
"$cpack" --config "$config" -G NSIS -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the installer"; }
installer=$(find "$work/package" -maxdepth 1 -name 'pivolette-*.exe' | head -n 1)
[[ -n $installer ]] || fail "no installer in $work/package"

# Every run starts from a new prefix: a copy left by an earlier run would count twice.
trap 'bash "$wine_env" "$env_root" stop' EXIT
bash "$wine_env" "$env_root" stop
rm -rf "$env_root"
bash "$wine_env" "$env_root" start

echo "1. for all users"
install /AllUsers || fail "the installer for all users failed with status $?"
# An installer that asks for administrator rights may return while an elevated copy of
# itself does the work.
poll 200 registered HKLM || fail "the installer did not register its uninstaller"
check_install HKLM "$all_users_dir" "$all_users_link"
expected_version=$(version_of "$program")
for file in "$installer" "$(unix_path "$all_users_dir")/Uninstall.exe"; do
    [[ $(version_of "$file") == "$expected_version" ]] ||
        fail "$(basename "$file") carries other version information than pivolette.exe: $(version_of "$file")"
done

echo "2. into another folder"
install /AllUsers "/D=$other_dir" || fail "installing into $other_dir failed with status $?"
check_install HKLM "$other_dir" "$all_users_link"
[[ ! -e $(unix_path "$all_users_dir") ]] || fail "the earlier folder $all_users_dir is left"

# Started the way a user starts it, from the Start menu entry.
wine start "$all_users_link"
poll 600 window_shown || fail "the installed program showed no window titled Pivolette"
eval "$(on_display xdotool getwindowgeometry --shell "$(window_id)")"
((WIDTH >= 400 && HEIGHT >= 400)) || fail "the window is ${WIDTH} x ${HEIGHT}, smaller than its 400 x 400 field"

echo "3. while the program runs"
before=$(cd "$drive" && find . -ipath '*pivolette*' -type f -exec sha256sum {} + | sort)
status=0
install /AllUsers || status=$?
((status != 0)) || fail "installing over the running program reported success"
# The uninstaller as Windows runs it, from a copy outside the folder, told the folder
# (unquoted, hence a folder without spaces); run so, it is waited for and gives its status.
cp "$(unix_path "$other_dir")/Uninstall.exe" "$drive/uninstall-copy.exe"
status=0
wine 'C:\uninstall-copy.exe' /S "_?=$other_dir" || status=$?
rm -f "$drive/uninstall-copy.exe"
((status != 0)) || fail "uninstalling while the program runs reported success"
window_shown || fail "the program was closed behind the user's back"
after=$(cd "$drive" && find . -ipath '*pivolette*' -type f -exec sha256sum {} + | sort)
[[ $after == "$before" ]] || fail "files changed although both failed: $(diff <(echo "$before") <(echo "$after"))"
check_install HKLM "$other_dir" "$all_users_link"

wine taskkill /im pivolette.exe >/dev/null
poll 400 window_gone || fail "the program did not close"

echo "4. for the current user"
install /CurrentUser || fail "the installer for the current user failed with status $?"
user_dir=$(registry_value HKCU InstallLocation)
[[ $user_dir == 'C:\users\'*'\AppData\Local\Programs\Pivolette' ]] ||
    fail "the install for the current user is in '$user_dir', not under the user's profile"
user_link="${user_dir%\\Local\\Programs\\Pivolette}\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Pivolette.lnk"
check_install HKCU "$user_dir" "$user_link"
[[ ! -e $(unix_path "$other_dir") && ! -e $(unix_path "$all_users_link") ]] && ! registered HKLM ||
    fail "the install for all users is left beside the one for the current user"

echo "5. for the current user again, then into another folder"
install /CurrentUser || fail "installing again for the current user failed with status $?"
check_install HKCU "$user_dir" "$user_link"
user_other_dir="${user_dir%\\AppData\\Local\\Programs\\Pivolette}\\Jeux\\Pivolette"
install /CurrentUser "/D=$user_other_dir" || fail "installing for the current user into $user_other_dir failed with status $?"
check_install HKCU "$user_other_dir" "$user_link"
[[ ! -e $(unix_path "$user_dir") ]] || fail "the earlier folder $user_dir is left"
user_dir=$user_other_dir

echo "6. uninstalled"
wine "$user_dir\\Uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once.
all_removed() { [[ ! -e $(unix_path "$user_dir") && ! -e $(unix_path "$user_link") ]] && ! registered HKCU; }
poll 400 all_removed || fail "the uninstaller left the folder, the Start menu entry or the uninstall key"
left=$(find "$drive" -iname '*pivolette*' | head -n 5)
[[ -z $left ]] || fail "left after uninstalling: $left"
echo "installer $(stat -c %s "$installer") bytes: installed, refused while running, moved, installed per user, again and moved, uninstalled"
