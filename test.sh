#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-test/ and runs every test, the smoke test of the real program among them; the loader
# threads' tests run once more under ThreadSanitizer from build-tsan/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPFIELD_TSAN=ON >/dev/null
cmake --build "$root/build-tsan" --target tests_render
(cd "$root/build-tsan" && ctest --output-on-failure --parallel "$(nproc)" -R '^(LoaderThreadTest|TextureTableTest)\.')

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPFIELD_SANITIZE=ON >/dev/null
cmake --build "$root/build-test"
cd "$root/build-test"
ctest --output-on-failure --parallel "$(nproc)"
