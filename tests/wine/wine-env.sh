#!/usr/bin/env bash
# The one Wine environment every Windows test runs in: a private Xvfb, a Wine prefix
# under the build tree and a persistent wineserver whose session is bound to that
# display, with one desktop for the session's life.
#
#   wine-env.sh ROOT run PROGRAM [ARGUMENT...]  brings the environment up if needed,
#                                               then runs PROGRAM under Wine
#   wine-env.sh ROOT start                      brings it up (does nothing if it is up)
#   wine-env.sh ROOT stop                       ends the wineserver, its programs and Xvfb
#   wine-env.sh ROOT shell COMMAND...           runs COMMAND with DISPLAY and WINEPREFIX set
#
# ctest runs test programs through "run" (CMAKE_CROSSCOMPILING_EMULATOR), and lists
# their tests that way before any fixture test has run: so "run" starts the
# environment on demand, under a lock against parallel jobs. The daemons are started
# with their own stdio, so that none of them holds ctest's output pipe open.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 ROOT run PROGRAM [ARGUMENT...] | start | stop | shell COMMAND..." >&2
    exit 2
fi
mkdir -p "$1"
root=$(cd "$1" && pwd)
action=$2
shift 2

# Debian's /usr/bin/wine warns about the missing wine32 on every run.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$root/prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# winemenubuilder would copy every Start menu entry and file association made in the
# prefix into the host user's desktop menus.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
unset WAYLAND_DISPLAY
log="$root/environment.log"

pid_alive() {
    [[ -s "$1" ]] && kill -0 "$(cat "$1")" 2>/dev/null
}
# The process PID has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# shellcheck source=tools/poll.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/poll.sh"

# Debian's Wine keeps the server's socket in /tmp/wine-*/server-DEV-INODE of the prefix.
server_listening() {
    local id
    id=$(stat -c '%d %i' "$WINEPREFIX" | { read -r dev inode; printf 'server-%x-%x' "$dev" "$inode"; })
    pid_alive "$root/wineserver.pid" &&
        [[ -n $(find "${TMPDIR:-/tmp}" -maxdepth 3 -path "*/wine-*/$id/socket" -newer "$root/wineserver.pid" 2>/dev/null) ]]
}

# Nothing started here may inherit the lock (descriptor 9) or ctest's pipes.
# The persistent server spares each test program the 3 s start of a session.
start_server() {
    local attempt pid
    for attempt in 1 2 3; do
        setsid "$wineserver" -f -p </dev/null >>"$log" 2>&1 9>&- &
        pid=$!
        echo "$pid" >"$root/wineserver.pid"
        # A Wine program started before the server listens would start a second, passing
        # server; this one would then give up and the session would end with that program.
        poll 400 server_listening && return 0
        # Seen once on a loaded machine, with nothing in the log: try again, and say so.
        if ! ended "$pid"; then
            echo "wine-env: wineserver $pid runs but does not listen (attempt $attempt)" >>"$log"
            kill -KILL "$pid" 2>/dev/null || true
            poll 200 ended "$pid" || true
        else
            echo "wine-env: wineserver $pid ended before it listened (attempt $attempt)" >>"$log"
        fi
    done
    cat "$log" >&2
    echo "wine-env: wineserver did not start" >&2
    return 1
}

# The session's desktop shell (explorer.exe /desktop) runs.
desktop_shown() {
    local p
    for p in $(pgrep -f 'explorer\.exe /desktop'); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}

stop_unlocked() {
    if pid_alive "$root/wineserver.pid"; then
        "$wineserver" -k >>"$log" 2>&1 || true
        poll 200 ended "$(cat "$root/wineserver.pid")" ||
            kill -KILL "$(cat "$root/wineserver.pid")" 2>/dev/null || true
    fi
    if pid_alive "$root/xvfb.pid"; then
        kill "$(cat "$root/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$root/wineserver.pid" "$root/xvfb.pid" "$root/keeper.pid" "$root/keeper.in" "$root/display"
}

start_unlocked() {
    if pid_alive "$root/xvfb.pid" && pid_alive "$root/wineserver.pid" && pid_alive "$root/keeper.pid" &&
        [[ -s "$root/display" ]]; then
        return 0
    fi
    # A session keeps the display it started with: one half alive is no use.
    stop_unlocked
    : >"$log"

    # Xvfb chooses a free display and writes its number once it accepts clients.
    rm -f "$root/display.new"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$root/display.new" </dev/null >>"$log" 2>&1 9>&- &
    echo $! >"$root/xvfb.pid"
    if ! poll 400 test -s "$root/display.new"; then
        cat "$log" >&2
        echo "wine-env: Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(tr -d '[:space:]' <"$root/display.new")"

    mkdir -p "$WINEPREFIX"
    start_server || return 1
    # wineboot makes the prefix the first time (Mono and Gecko are not wanted).
    if [[ ! -e "$WINEPREFIX/.pivolette-ready" ]]; then
        WINEDLLOVERRIDES="mscoree,mshtml=;$WINEDLLOVERRIDES" "$wine" wineboot -i </dev/null >>"$log" 2>&1 9>&-
        # Unmanaged windows close at once (a managed one waits 2 s for a window manager
        # that is not there); a crash ends the program instead of opening a dialog that
        # nobody closes.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$log" 2>&1
        "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            </dev/null >>"$log" 2>&1
        touch "$WINEPREFIX/.pivolette-ready"
        # The programs that made it have come and gone: the session starts afresh.
        "$wineserver" -k >>"$log" 2>&1 || true
        poll 400 ended "$(cat "$root/wineserver.pid")" || true
        start_server || return 1
    fi

    # The session's desktop closes one second after the last program on it ends, and a
    # program that starts just then can be left on that closed desktop while the next
    # one makes a new one under the same name: each then sees only its own windows. So
    # a program stays for the session's life, as a logged-on user's shell does, started
    # first in the new session, before any desktop has closed: a command interpreter
    # waiting on a pipe that never ends (it holds the writing end itself). What it runs
    # shows the desktop, whose shell then takes the log as its output, not a test's pipe.
    rm -f "$root/keeper.in"
    mkfifo "$root/keeper.in"
    setsid "$wine" cmd.exe <>"$root/keeper.in" >>"$log" 2>&1 9>&- &
    echo $! >"$root/keeper.pid"
    echo 'rundll32.exe user32.dll,GetDesktopWindow' >"$root/keeper.in"
    if ! poll 1200 desktop_shown; then
        cat "$log" >&2
        echo "wine-env: the desktop did not come up" >&2
        return 1
    fi
    # The session's services start here rather than under a test.
    "$wine" wineboot </dev/null >>"$log" 2>&1 9>&-
    mv "$root/display.new" "$root/display"
}

locked() {
    exec 9>"$root/lock"
    if ! flock -w 600 9; then
        echo "wine-env: another job held the lock for 10 minutes" >&2
        return 1
    fi
    "$@"
    exec 9>&-
}

case "$action" in
start) locked start_unlocked ;;
stop) locked stop_unlocked ;;
run | shell)
    locked start_unlocked
    DISPLAY=":$(cat "$root/display")"
    export DISPLAY
    if [[ $action == run ]]; then
        exec "$wine" "$@"
    fi
    exec "$@"
    ;;
*)
    echo "wine-env: unknown action '$action'" >&2
    exit 2
    ;;
esac
