#!/usr/bin/env bash
# A run recorded in the window replays headless to the same trace: plays level 1 by hand (clicks
# and Escape through xdotool), closes the window, replays the record and compares the traces.
# Run under a virtual display: record_in_window.sh QUORLIN WORKDIR
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work/window" "$work/replay"
"$game" --data-dir "$work/window" --record "$work/run.jsonl" --trace >"$work/window.trace" &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Quorlin$' | head -1)
sleep 2
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
click 270 708  # "Don't allow" on the first run's question about the player's data
sleep 1
xdotool key --window "$window" Escape
sleep 0.5
# Level 1: the three tiles its tutorial points at, "Got it", then the six tiles left.
click 215 452; click 270 397; click 325 452
sleep 2
click 270 507
sleep 0.5
click 215 342; click 270 342; click 325 342; click 215 397; click 325 397; click 270 452
sleep 2.5
click 370 672  # Next
sleep 2.5
xdotool key --window "$window" Escape
sleep 1
kill -TERM "$pid"
wait "$pid"
"$game" --headless --data-dir "$work/replay" --replay "$work/run.jsonl" --trace >"$work/replay.trace"
grep -q '"tap"' "$work/run.jsonl"
grep -q '"key":"Escape"' "$work/run.jsonl"
grep -q '"page":"YouWin"' "$work/window.trace"
diff "$work/window.trace" "$work/replay.trace"
