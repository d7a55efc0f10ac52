#!/usr/bin/env bash
# The wasm build's `spoolrun sim` under node plays the same as the native one: a bot plays several
# levels in a row on a fresh profile, and the report, the printed table, the .jsonl logs and the
# stored settings must match byte for byte.
#   sim_matches_native.sh NATIVE_SPOOLRUN WASM_SPOOLRUN_JS DATA [LEVELS]
set -euo pipefail
native=$1 wasm=$2 data=$3 levels=${4:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in native wasm; do
  mkdir -p "$work/$side"
  args=(sim --data "$data" --levels "$levels" --seed 7 --profile "$work/$side/profile" --report "$work/$side/report.json")
  if [ "$side" = native ]; then
    "$native" "${args[@]}" >"$work/$side/out.txt" 2>/dev/null
  else
    node "$wasm" "${args[@]}" >"$work/$side/out.txt" 2>/dev/null
  fi
  # The settings table; the store's record holds a number each store draws for itself.
  sqlite3 "$work/$side/profile/settings.db" ".dump settings" >"$work/$side/settings.txt"
done

status=0
for f in report.json out.txt settings.txt profile/analytics.jsonl profile/app_events.jsonl \
  profile/haptics.jsonl; do
  if ! cmp -s "$work/native/$f" "$work/wasm/$f"; then
    echo "differs: $f"
    diff "$work/native/$f" "$work/wasm/$f" | head -20 || true
    status=1
  fi
done
cat "$work/native/out.txt"
won=$(grep -c '^ *[0-9]* .* won ' "$work/native/out.txt" || true)
if [ "$won" -lt 2 ]; then
  echo "the runs won only $won levels: too short a comparison"
  status=1
fi
[ "$status" -eq 0 ] && echo "native and wasm runs of $levels levels match"
exit "$status"
