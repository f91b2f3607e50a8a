#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, and runs the game or every test.
#   bash tools/setup.sh run    build the program and run it on the sample data
#   bash tools/setup.sh test   build with the sanitizers and run every test
#   bash tools/setup.sh fuzz [seconds]   build the fuzz targets with clang, run each a while
#   bash tools/setup.sh bench  build the benchmarks (Release) and run each, one line a figure
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
packages=(build-essential cmake pkg-config git python3
  libsdl2-dev libepoxy-dev liblua5.1-0-dev libtheora-dev libvorbis-dev libogg-dev
  libjpeg62-turbo-dev libspng-dev libgtest-dev libgmock-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth xdotool x11-utils openbox locales)
if [ "$mode" = fuzz ]; then packages+=(clang-14 libclang-rt-14-dev); fi
# libxml2 is only the XML bench's yardstick; nothing else links it.
if [ "$mode" = bench ]; then packages+=(libxml2-dev); fi

# Another package manager may hold the package locks for a while (a desktop updates itself
# after boot): wait for it up to VELMORA_APT_LOCK_WAIT seconds, then say who holds them.
lock_wait=${VELMORA_APT_LOCK_WAIT:-600}
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# lock_holders: one line per held package lock, naming who holds it.
source tools/package_locks.sh

wait_for_package_locks() {
  local holders told=false
  while holders=$(lock_holders) && [ -n "$holders" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "setup.sh: another package manager still holds the package locks after ${lock_wait} s:" >&2
      echo "$holders" >&2
      echo "Let it finish, then run this again (VELMORA_APT_LOCK_WAIT=seconds waits longer)." >&2
      exit 1
    fi
    if ! $told; then
      echo "Waiting up to ${lock_wait} s for another package manager to finish:" >&2
      echo "$holders" >&2
      told=true
    fi
    sleep 2
  done
}

# apt-get update takes the lists lock without waiting, so each call waits for the locks
# first; apt's own lock timeout covers one taken between that wait and apt-get.
apt_get() {
  local status
  while true; do
    wait_for_package_locks
    apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@" && return 0
    status=$?
    # Beaten to a lock: wait again; any other failure is apt-get's to report.
    [ -n "$(lock_holders)" ] || return "$status"
  done
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  deadline=$((SECONDS + lock_wait))
  apt_get update -qq
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
case "$mode" in
  run)
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
    cmake --build build/release -j"$jobs"
    cd data
    exec ../build/release/sources/Kelvarin_OskamereWQ "${@:2}"
    ;;
  test)
    cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
    cmake --build build/test -j"$jobs"
    cd build/test
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    # Twenty times the slowest test's time on two cores beside other builds (45 s): a test may
    # take that long on a busier machine and still pass; waits inside the tests bound a hang
    # at two minutes.
    ctest --output-on-failure -j"$jobs" --timeout 900
    ;;
  bench)
    cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
    cmake --build build/bench -j"$jobs" --target bench_targets
    exec bash bench/run.sh "${@:2}"
    ;;
  fuzz)
    CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
      -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
    cmake --build build/fuzz -j"$jobs" --target fuzz_targets
    exec bash fuzz/run.sh "${2:-60}"
    ;;
  *)
    echo "usage: $0 run|test|bench|fuzz" >&2
    exit 2
    ;;
esac
