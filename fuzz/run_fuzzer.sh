#!/usr/bin/env bash
# Runs one fuzz program on its corpus (WORK/corpus/NAME, seeded from data/, a recorded sim or
# fuzz/seeds/NAME) for its share of SPOOLRUN_FUZZ_SECONDS (default 60) among COUNT programs.
# Inputs that fail are kept in WORK/found/, the log in WORK/logs/NAME.log. CTest runs it for each
# program (label "fuzz").
#   run_fuzzer.sh PROGRAM COUNT SOURCE_DIR WORK
set -euo pipefail
program=$1 count=$2 source=$3 work=$4
name=$(basename "$program" _fuzz)
each=$(( ${SPOOLRUN_FUZZ_SECONDS:-60} / count ))
[ "$each" -lt 1 ] && each=1
corpus=$work/corpus/$name seeds=$work/seeds/$name log=$work/logs/$name.log
mkdir -p "$corpus" "$seeds" "$work/logs" "$work/found"
case $name in
  level_file) cp "$source"/data/Levels/*.json "$seeds"/ ;;
  game_config) cp "$source"/data/game.json "$seeds"/ ;;
  # The shipped folder cut down to a few levels, in the program's "=== NAME" form.
  level_folder)
    for levels in "1 2" "5" "12 20"; do
      { printf '=== game.json\n'; cat "$source"/data/game.json
        for level in $levels; do
          printf '\n=== Levels/Level_%s.json\n' "$level"
          cat "$source/data/Levels/Level_$level.json"
        done
      } >"$seeds/levels-${levels// /-}.txt"
    done ;;
  # A recorded sim of a level, and of the start of one, by the fuzz build's own spoolrun.
  replay_file)
    for frames in 10800 120; do
      [ -s "$seeds/sim-$frames.rec" ] || "$work"/src/apps/spoolrun sim --data "$source"/data \
        --frames "$frames" --record "$seeds/sim-$frames.rec" >/dev/null 2>&1 || true
    done ;;
  *) cp "$source"/fuzz/seeds/"$name"/* "$seeds"/ ;;
esac
if "$program" -max_total_time="$each" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/found/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
  echo "fuzz $name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs in $each s, nothing found"
else
  echo "fuzz $name: found a failing input ($work/found/, log $log):"
  tail -n 40 "$log"
  exit 1
fi
