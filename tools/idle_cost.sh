#!/usr/bin/env bash
# What the game costs while it is not in front: runs the release game on the main menu
# under its own Xvfb with openbox, then, for each of "minimised" and "behind another
# window" (an xmessage covering the screen, focused), reads over the given time the CPU
# time of the whole process (/proc/PID/stat utime+stime, every thread) and the wake-ups
# (voluntary context switches, /proc/PID/task/*/status) of every thread, and prints one
# line for the process and one for each thread that woke; last the same in front again.
#   bash tools/idle_cost.sh [display number] [seconds] [game program]
# Needs Xvfb, openbox, xdotool and xmessage; the player's files go to a temporary folder.
set -uo pipefail
cd "$(dirname "$0")/.."
display=":${1:-41}"
seconds=${2:-30}
game=$(realpath "${3:-build/release/sources/Kelvarin_OskamereWQ}")
[ -x "$game" ] || { echo "no game program at $game (build the release first)" >&2; exit 1; }

home=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$home"
}
trap finish EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

(cd data && XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  exec "$game" >/dev/null 2>&1) &
game_pid=$!
pids+=("$game_pid")
window=$(xdotool search --sync --pid "$game_pid" --name . | head -n 1)
# The menu loads behind the first frames.
sleep 15
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended before the measurement" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
# One line per thread: id, voluntary context switches, name.
thread_wakeups() {
  local task
  for task in /proc/"$game_pid"/task/*; do
    awk -v tid="${task##*/}" '/^Name:/ { name = $2 } /^voluntary_ctxt_switches/ { count = $2 }
      END { if (count != "") print tid, count, name }' "$task/status" 2>/dev/null
  done
}

measure() {
  local what=$1
  sleep 2  # the change of state settles
  local cpu0 cpu1 wake0 wake1
  cpu0=$(cpu_ticks); wake0=$(thread_wakeups)
  sleep "$seconds"
  cpu1=$(cpu_ticks); wake1=$(thread_wakeups)
  # A thread that started during the measurement counts from 0; one that ended is lost.
  { echo "$wake0"; echo "--"; echo "$wake1"; } | awk -v what="$what" -v c=$((cpu1 - cpu0)) -v t="$ticks" \
    -v s="$seconds" -v main="$game_pid" '
    $1 == "--" { after = 1; next }
    NF >= 2 && !after { before[$1] = $2; next }
    NF >= 2 { d = $2 - before[$1]; woke[$1] = d; name[$1] = $3; total += d; n++ }
    END {
      printf "%-22s CPU %5.2f %% of a core, all %d threads %6.1f wake-ups/s, main thread %6.1f (over %d s)\n",
        what, 100 * c / t / s, n, total / s, woke[main] / s, s
      for (tid in woke) if (woke[tid] > 0) printf "    %-16s %7d %6.1f wake-ups/s\n", name[tid], tid, woke[tid] / s
    }'
}

xdotool windowminimize --sync "$window"
measure "minimised:"
xdotool windowmap --sync "$window" windowactivate --sync "$window" 2>/dev/null
sleep 2
xmessage -geometry 1280x1024+0+0 "covering the game" &
pids+=($!)
# xmessage does not name its process on its window.
cover=$(xdotool search --sync --classname xmessage | head -n 1)
xdotool windowactivate --sync "$cover" 2>/dev/null
measure "behind another window:"
# In front again, for comparison: what the background saved must come back.
xdotool windowactivate --sync "$window" 2>/dev/null
measure "in front again:"
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended during the measurement" >&2; exit 1; }
