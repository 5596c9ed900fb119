#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-test/ and runs every test, the smoke test of the real program among them; the threaded
# code (render/ and the layers below it) and its tests also build and run under ThreadSanitizer
# in build-tsan/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
jobs="$(nproc)"
# CI keeps line tables only (-g1): sanitizer reports still name files and lines, and the builds
# take a tenth less time.
debug_info="-g"
if [ "${CI:-}" = "true" ]; then debug_info="-g1"; fi

# User and system CPU seconds of this script's finished child processes so far (the kernel's
# count, read from outside the subshell that asks).
cpu_seconds() {
  awk -v ticks="$(getconf CLK_TCK)" '{ printf "%.0f", ($16 + $17) / ticks }' "/proc/$$/stat"
}

# Runs a step and reports its time and the CPU time it took, so that a slower run shows where the
# time went, and a run on a busy machine still tells what it would take on an idle one.
step() {
  local name="$1" start="$SECONDS" cpu_start
  cpu_start="$(cpu_seconds)"
  shift
  "$@"
  echo "-- $name: $((SECONDS - start)) s, $(($(cpu_seconds) - cpu_start)) CPU s"
}

# The tests run their cases shuffled (tests/CMakeLists.txt); one seed for the whole run, printed,
# so that GTEST_RANDOM_SEED=<seed> repeats the order of a failed run.
export GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-$(($(date +%s) % 99999 + 1))}"
echo "-- tests shuffled with GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"

# configure <tree> <options...>: the test entries split each executable in one shard per core.
configure() {
  local tree="$1"
  shift
  cmake -S "$root" -B "$root/$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="$debug_info" -DDEEPFIELD_TEST_SHARDS="$jobs" "$@" >/dev/null
}

run_tests() {
  (cd "$root/$1" && ctest --output-on-failure --no-tests=error --parallel "$jobs")
}

step "set-up" "$root/tools/setup.sh"

step "ThreadSanitizer configure" configure build-tsan -DDEEPFIELD_TSAN=ON
step "ThreadSanitizer build" cmake --build "$root/build-tsan"
step "ThreadSanitizer tests" run_tests build-tsan

step "sanitized configure" configure build-test -DDEEPFIELD_SANITIZE=ON
step "sanitized build" cmake --build "$root/build-test"
step "sanitized tests" run_tests build-test
