#!/bin/bash
# Runs a program on an X display of its own: Xvfb on a free display number at the given size (24-bit),
# with openbox when the mode is "wm" or without any window manager when it is "bare". Both are
# stopped when the program ends, however it ends.
#   tests/main/on-display.sh 800x600 wm|bare program [arguments...]
set -uo pipefail
size="$1" mode="$2"
shift 2
case "$mode" in wm | bare) ;; *) echo "mode is wm or bare, not '$mode'" >&2; exit 2 ;; esac
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)" >&2; exit 2; }

work="$(mktemp -d /tmp/molvet-display.XXXXXX)"
xvfb="" wm=""
stop() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it on the descriptor it is given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 2; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"

if [ "$mode" = wm ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    # openbox has taken the screen when the root window names its check window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 2; }
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start" >&2; exit 2; }
fi

export QT_QPA_PLATFORM=xcb
export MOLVET_DISPLAY_SIZE="$size" MOLVET_DISPLAY_MODE="$mode"
"$@"
