#!/usr/bin/env bash
# Runs each test program as one process (every test of it, in order), as a developer runs
# one while working, and reports each program's result and time. CTest runs every test in
# a process of its own and so never sees what one test leaves behind for the next.
#   bash tools/run_whole_tests.sh [build folder] [program ...]
# The build folder defaults to build/test; the programs to every test program built there.
# Extra gtest options go in GTEST_ARGS (e.g. GTEST_ARGS=--gtest_shuffle).
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
shift || true
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=(test_platform test_basic test_resource_man test_graphics test_sound test_video test_script
    test_game_scene test_game test_minigames test_screensaver test_programs test_structure)
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
logs=$(mktemp -d)
failed=0
for program in "${programs[@]}"; do
  path="$build/tests/$program"
  [ -x "$path" ] || continue
  start=$(date +%s)
  # From its own folder, as CTest starts it.
  (cd "$build/tests" && "./$program" ${GTEST_ARGS:-}) >"$logs/$program.log" 2>&1
  status=$?
  seconds=$(( $(date +%s) - start ))
  if [ $status -eq 0 ]; then
    echo "passed  $program  ${seconds}s"
  else
    failed=1
    echo "FAILED  $program  ${seconds}s (exit $status), log: $logs/$program.log"
    grep -E '^\[  FAILED  \]|ERROR: AddressSanitizer|runtime error' "$logs/$program.log" | sort -u | head -20
  fi
done
exit $failed
