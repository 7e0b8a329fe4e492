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
shown() { grep -q -- "$1" "$work/window.trace"; }
# Waits until the window's trace has shown the page (or the level line).
await() {
    for _ in $(seq 300); do
        shown "$1" && sleep 0.3 && return 0
        sleep 0.1
    done
    echo "never came: $1" >&2
    kill -TERM "$pid"
    return 1
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
# Clicks the places again and again (a click where nothing answers does nothing) until the page shows.
until_shown() {
    local page=$1
    shift
    for _ in $(seq 20); do
        for place in "$@"; do click ${place/,/ }; done
        shown "$page" && return 0
        sleep 1
    done
    echo "never came: $page" >&2
    kill -TERM "$pid"
    return 1
}
await '"page":"Consent"'
click 270 708  # "Don't allow" on the first run's question about the player's data
sleep 1
xdotool key --window "$window" Escape
sleep 0.5
# Level 1: the three tiles its tutorial points at, "Got it", then the six tiles left.
until_shown '"page":"Field"' 215,452 270,397 325,452 270,607
until_shown '"page":"YouWin"' 215,342 270,342 325,342 215,397 325,397 270,452
click 370 622  # Next
await '"level":2,"start":true'
xdotool key --window "$window" Escape
await '"page":"SettingsInGame"'
kill -TERM "$pid"
wait "$pid"
"$game" --headless --data-dir "$work/replay" --replay "$work/run.jsonl" --trace >"$work/replay.trace"
diff "$work/window.trace" "$work/replay.trace"
