#!/usr/bin/env bash
# Runs every benchmark built in build/bench (or only the ones named) from the repository
# root, one after another, and prints one line per figure: the bench's name and its line
# that holds a ratio or a real-time multiple. The whole output of each bench is kept in
# build/bench/<name>.log.
#   bash bench/run.sh [bench_name...]
set -uo pipefail
cd "$(dirname "$0")/.."

benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  for bench in build/bench/bench/*_bench; do [ -x "$bench" ] && benches+=("$(basename "$bench")"); done
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
failed=0
for bench in "${benches[@]}"; do
  log="build/bench/$bench.log"
  if ! "build/bench/bench/$bench" >"$log" 2>&1; then
    echo "$bench: failed (see $log)"
    failed=1
    continue
  fi
  grep -E 'ratio|multiple|x the baseline' "$log" | sed -e 's/^ *//' -e "s/^/$bench: /"
done
exit $failed
