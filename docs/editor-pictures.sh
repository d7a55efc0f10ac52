#!/usr/bin/env bash
# Writes the screenshots of docs/editor.md with the window program, driven through the X server
# as a designer drives it. Runs inside a virtual display: ./dev pictures starts it under xvfb-run.
#   docs/editor-pictures.sh PROGRAM OUT-FOLDER
set -euo pipefail
program=$1
out=$2
source_data=$(cd "$(dirname "$0")/../data" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A data folder of its own, since the shots break and mend level files.
cp -r "$source_data" "$tmp/data"

# PROFILE ARGS...: starts the program, waits for its window and focuses it.
start() {
  local profile=$1
  shift
  "$program" play --profile "$profile" --data "$tmp/data" "$@" >"$profile.log" 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Spoolrun$' | head -n 1)
  xdotool windowfocus --sync "$window"
}
# PATTERN: waits (up to a minute) for a line of the program's output.
await() {
  for _ in $(seq 600); do
    grep -q -E "$1" "$profile.log" && return 0
    sleep 0.1
  done
  echo "editor-pictures: no \"$1\" in the output:" >&2
  cat "$profile.log" >&2
  return 1
}
# The screenshots F12 has written so far.
shots() { find "$profile" -path '*/screenshots/*.png' | wc -l; }
# NAME: F12, then the picture it writes moved to OUT-FOLDER/NAME.
shoot() {
  local before
  before=$(shots)
  xdotool key F12
  for _ in $(seq 100); do
    [ "$(shots)" -gt "$before" ] && break
    sleep 0.1
  done
  local shot
  shot=$(ls -t "$profile"/screenshots/*.png | head -n 1)
  if command -v convert >/dev/null; then
    convert "$shot" -define png:compression-level=9 -define png:compression-filter=5 "$out/$1"
  else
    mv "$shot" "$out/$1"
  fi
}
# NOTCHES: the mouse wheel turned down over the track (the camera backs away).
zoom_out() {
  xdotool mousemove --window "$window" 400 360
  for _ in $(seq "$1"); do
    xdotool click 5
    sleep 0.05
  done
}
stop() {
  kill "$pid"
  wait "$pid" || true
}
# KIND: N until an element of KIND is selected (and framed).
select_next() {
  for _ in $(seq 30); do
    xdotool key n
    sleep 0.3
    tail -n 1 "$profile.log" | grep -q "($1)" && return 0
  done
  return 1
}

# Editing level 8: a moving trap selected, its path, its fields in the panel.
profile=$tmp/edit
start "$profile" --edit Level_8
await 'editor: editing Levels/Level_8'
select_next Trap
zoom_out 3
sleep 1
shoot editor-edit.png

# The bot plays the level from its start: its path, the gates it took and its end over the track.
xdotool key Escape Home
sleep 0.3
xdotool key F6
await 'the bot \(best'
xdotool key End Page_Up Page_Up
zoom_out 5
sleep 1
shoot editor-bot.png

# Played from the editor by hand, from the camera's place.
xdotool key F5
await 'playing from z'
sleep 2
shoot editor-play.png
xdotool key Escape
await 'the run by hand'
stop

# A wall across the track that never breaks: check's problem on it, the runner's way closed.
profile=$tmp/problem
sed -i 's|\("elements": \[\)|\1\n    {"kind": "Obstacle", "position": [0, 1, 100], "scale": [10, 2, 1], "destroyOnHit": false},|' \
  "$tmp/data/Levels/Level_8.json"
start "$profile" --edit Level_8
await 'editor: editing Levels/Level_8'
select_next Obstacle
zoom_out 2
sleep 1
shoot editor-problem.png
stop
cp "$source_data/Levels/Level_8.json" "$tmp/data/Levels/Level_8.json"

# --dev: level 1 saved with a value out of range while it plays; the old level keeps running.
profile=$tmp/dev
start "$profile" --dev
sleep 1
xdotool key Return
sleep 2
sed -i 's|"moneyPerWall": 25|"moneyPerWall": -25|' "$tmp/data/Levels/Level_1.json"
await 'was saved with 1 problem'
sleep 1
shoot editor-reload-problem.png
stop
