#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a spoolrun that checks and plays on the data it
# installed, run from outside the source tree and found on PATH; with that data gone it finds
# none, so nothing leads it back to the tree it was built from.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$(cd "$2" && pwd -P)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
prefix=$(cd "$prefix" && pwd -P)
case $prefix/ in "$source"/*) echo "the prefix $prefix lies inside the source tree"; exit 1 ;; esac

fail() { echo "install test: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" ||
  { cat "$prefix/install.log"; fail "cmake --install failed"; }
data=$prefix/share/spoolrun/data
[ -x "$prefix/bin/spoolrun" ] || fail "no bin/spoolrun"
[ -f "$data/game.json" ] || fail "no share/spoolrun/data/game.json"

mkdir -p "$prefix/home" "$prefix/run"
cd "$prefix/run"
export HOME=$prefix/home PATH=$prefix/bin:$PATH
unset SPOOLRUN_PROFILE SPOOLRUN_DEV

out=$(spoolrun check 2>&1) || fail "check failed on the installed data: $out"
grep -q "content check: no problems" <<<"$out" || fail "check said: $out"
out=$(spoolrun sim --levels 2 --seed 3 2>&1) || fail "sim failed on the installed data: $out"
[ "$(grep -c '^ *[12] ' <<<"$out")" -ge 2 ] || fail "sim printed no row per level: $out"

# A broken installed level is reported under the installed path: that is the data it reads.
level=$(ls "$data"/Levels/*.json | head -n 1)
cp "$level" "$prefix/level.bak"
echo '{ not json' >"$level"
status=0
out=$(spoolrun check 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "check of a broken installed level exited $status: $out"
grep -qF "$level" <<<"$out" || fail "check did not name the installed level $level: $out"
! grep -qF "$source" <<<"$out" || fail "check read the source tree: $out"
cp "$prefix/level.bak" "$level"

# Moved away, the data is found only through --data.
mv "$data" "$prefix/moved-data"
for command in check sim; do
  status=0
  out=$(spoolrun $command 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "$command without data exited $status (found data elsewhere?): $out"
  out=$(spoolrun $command --data "$prefix/moved-data" 2>&1) ||
    fail "$command --data failed: $out"
done
echo "install test: $prefix/bin/spoolrun checks and plays on its installed data only"
