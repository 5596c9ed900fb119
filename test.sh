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

# Runs a step and reports its time, so that a slower run shows where the time went.
step() {
  local name="$1" start="$SECONDS"
  shift
  "$@"
  echo "-- $name: $((SECONDS - start)) s"
}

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
