#!/bin/bash
# Takes the README's screenshots from the real program under its own Xvfb: one
# during a series in mode A, one of the report after the twentieth click.
#
# usage: tools/screenshots.sh [PROGRAM [OUTPUT_DIR]]
#   PROGRAM     default: build/release/app/pivolette in the repository; a .exe (the
#               Windows build) runs under Wine, in an environment of its own under
#               build/windows, and is shot with the frame Wine draws
#   OUTPUT_DIR  default: docs/screenshots in the repository
# Needs: xvfb, xdotool, imagemagick (import, convert); wine64 and fonts-wine for a .exe.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$repo/build/release/app/pivolette}
outdir=${2:-$repo/docs/screenshots}
clicks=20
shot_after=7  # the series screenshot: targets are visible after this many clicks

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool (packages: xvfb xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p "$outdir"

work=$(mktemp -d)
xvfb_pid='' app_pid=''
cleanup() {
    set +e
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# shellcheck source=tools/poll.sh
source "$repo/tools/poll.sh"

if [[ $program == *.exe ]]; then
    # Wine's session keeps the display it started with: the Wine environment brings its own.
    wine_env=("$repo/tests/wine/wine-env.sh" "$repo/build/windows/wine-screenshots")
    bash "${wine_env[@]}" start
    # Wine draws the caption buttons with the Marlett font, which this Wine does not find
    # by itself: without it they read "0 1 r". Fonts in the prefix's Fonts folder are
    # read when the session starts.
    marlett=/usr/share/wine/fonts/marlett.ttf
    [[ -f $marlett ]] || { echo "missing $marlett (package fonts-wine)" >&2; exit 1; }
    fonts="$repo/build/windows/wine-screenshots/prefix/drive_c/windows/Fonts"
    if ! cmp -s "$marlett" "$fonts/marlett.ttf"; then
        cp "$marlett" "$fonts/marlett.ttf"
        bash "${wine_env[@]}" stop
        bash "${wine_env[@]}" start
    fi
    trap 'cleanup; bash "${wine_env[@]}" stop' EXIT
    DISPLAY=":$(cat "$repo/build/windows/wine-screenshots/display")"
    export DISPLAY
    bash "${wine_env[@]}" run "$program" </dev/null >"$work/app.log" 2>&1 &
    app_pid=$!
else
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    poll 200 test -s "$work/display" || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb

    "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
fi
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pivolette$' | head -n1) ||
    { cat "$work/app.log" >&2; echo "no Pivolette window within 20 s" >&2; exit 1; }

capture() { import -window "$window" "$1"; }

# Without a window manager there is no frame; a grey line keeps the white field
# from melting into a white page.
save() { convert "$1" -bordercolor '#808080' -border 1 "$2"; }

# The 400 x 400 field inside the captured window: under Wine the capture holds the
# frame Wine draws (borders alike on three sides, the caption with its red icon on top).
eval "$(xdotool getwindowgeometry --shell "$window")"
field_x=$(((WIDTH - 400) / 2)) field_y=$((HEIGHT - 400 - (WIDTH - 400) / 2))

# Bounding box "W H X Y" of the pure red pixels (the current target) in a capture.
red_box() {
    local w h x y
    read -r w h x y <<<"$(convert "$1" -crop "400x400+$field_x+$field_y" +repage \
        -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
        -format '%@' info: 2>/dev/null | sed 's/[x+]/ /g')"
    echo "$w $h $((x + field_x)) $((y + field_y))"
}

# Sets target_x, target_y to the centre of the current target; fails if none is shown.
find_target() {
    capture "$work/now.png"
    local w h x y
    read -r w h x y <<<"$(red_box "$work/now.png")"
    # A trim box of the whole window, or none, means no red pixel.
    ((w > 0 && w < 100 && h > 0 && h < 100)) || return 1
    target_x=$((x + w / 2)) target_y=$((y + h / 2))
    [ "$target_x,$target_y" != "${previous:-}" ]
}

xdotool windowfocus --sync "$window"
xdotool key --window "$window" a
previous=''
poll 100 find_target || { echo "no target appeared after typing A" >&2; exit 1; }

for ((click = 1; click <= clicks; click++)); do
    # A person lands near the centre, not on it.
    dx=$((RANDOM % 15 - 7)) dy=$((RANDOM % 15 - 7))
    xdotool mousemove --window "$window" $((target_x + dx)) $((target_y + dy)) click 1
    previous="$target_x,$target_y"
    if ((click < clicks)); then
        # The next target can land where this one was: after a while, take any target.
        poll 40 find_target || { previous='' && poll 40 find_target; } ||
            { echo "target $((click + 1)) did not appear" >&2; exit 1; }
    fi
    if ((click == shot_after)); then
        save "$work/now.png" "$outdir/series.png"
    fi
done

# The report is up once no target is left and two captures in a row agree.
report_ready() {
    capture "$work/a.png"
    local w
    read -r w _ <<<"$(red_box "$work/a.png")"
    ((w == 0 || w >= 100)) || return 1
    capture "$work/b.png"
    [ "$(convert "$work/a.png" "$work/b.png" -compose difference -composite -format '%[max]' info:)" = 0 ]
}
poll 100 report_ready || { echo "the report did not appear" >&2; exit 1; }
save "$work/b.png" "$outdir/report.png"
echo "wrote $outdir/series.png and $outdir/report.png"
