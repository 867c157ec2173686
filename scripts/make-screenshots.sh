#!/usr/bin/env bash
# Makes the README's pictures from the real program, on a virtual X server with a window manager
# (Xvfb and openbox, as the screen test runs it), driven with keys and clicks through the server
# (xdotool), as a person would:
#   design-window.png   the README's first design (the buck at 20 kHz and 60 degrees, made
#                       through the dialogs into data/Default.tro), opened by File > Open
#                       default, in its design window with its method panel beside it
#   three-phase.png     the single-line diagram window of a new three-phase PFC boost design
#   scripts/make-screenshots.sh [folder]     the pictures go to docs/ unless a folder is given
# The program runs with settings folders of its own, so the user's settings and a running
# Dravoline are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target dravoline dv_grab_screen

out=${1:-docs}
mkdir -p "$out"
work=$(mktemp -d)
xvfb=
wm=
program=

end() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  # A modal dialog may hold the program past its TERM.
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  end "$program"
  end "$wm"
  end "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "make-screenshots: $*" >&2
  if [ -n "$xvfb" ]; then build/bin/dv_grab_screen build/make-screenshots-failed.png && echo "the screen: build/make-screenshots-failed.png" >&2; fi
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
  exit 1
}

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_FONT_DPI
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
xdotool mousemove 0 0

# The first of the program's shown windows whose title matches the pattern. The wait is no
# speed goal: a loaded machine may take this long to start the program.
window() {
  timeout 90 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1 || true
}
need() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || fail "no window titled \"$1\" showed"
  echo "$id"
}
keys() {
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.4
  done
}
# "x y width height" of a window with the window manager's frame around it.
frame() {
  local info extents x y w h l r t b
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

mkdir -p -m 700 "$work/config" "$work/data" "$work/run"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" \
  build/bin/dravoline >"$work/program.log" 2>&1 &
program=$!

main=$(need '^Dravoline$')
# A first start tells what is new in this version, then offers the initial dialog; both closed
# as their Close buttons do.
for title in '^What is new in this version$' '^Initial dialog$'; do
  id=$(timeout 5 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
  if [ -n "$id" ]; then
    xdotool windowactivate --sync "$id"
    keys Escape
  fi
done
# File > Open default: the design the README's walk makes, in a design window of its own.
xdotool windowactivate --sync "$main"
keys alt+f d
panel=$(need '^Method$')
map=$(need '^Solution map$')
sleep 1
# The solution map closed with its title bar's close command (the method panel then offers
# its Map button again), so that it hides no pane.
xdotool windowactivate --sync "$map"
keys alt+F4
# The main window out of its maximised state (a double click on its title bar, which openbox
# takes as maximise and restore), then Window > Organize all, which puts the method panel
# at the right of the screen and the main window beside it.
if xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED; then
  read -r fx fy fw _ <<<"$(frame "$main")"
  xdotool mousemove $((fx + fw / 2)) $((fy + 5)) click --repeat 2 --delay 80 1
  sleep 1
  xdotool mousemove 0 0
fi
xdotool windowactivate --sync "$main"
keys alt+w o
sleep 1
read -r fx _ fw _ <<<"$(frame "$main")"
read -r px _ _ _ <<<"$(frame "$panel")"
[ $((fx + fw)) -le "$px" ] || fail "the method panel (from x=$px) covers the main window (to x=$((fx + fw)))"
build/bin/dv_grab_screen "$out/design-window.png" || fail "could not grab the screen"
echo "make-screenshots: $out/design-window.png"

# A new design, then Design > Predefined topologies > AC-DC converters > Three-Phase PFC Boost
# Converter: its single-line diagram window.
xdotool windowactivate --sync "$main"
keys ctrl+n
sleep 1
keys alt+d f a Down Return
diagram=$(need '^Single-Line Diagram$')
sleep 1
xdotool mousemove 0 0
read -r dx dy dw dh <<<"$(frame "$diagram")"
build/bin/dv_grab_screen "$out/three-phase.png" "$dx" "$dy" "$dw" "$dh" || fail "could not grab the screen"
echo "make-screenshots: $out/three-phase.png"
