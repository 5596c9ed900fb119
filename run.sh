#!/usr/bin/env bash
# Installs what is missing, builds the game optimised into build/, builds the demo data into
# build/data and starts the game there. Arguments pass to the game ("-w", "-d 2", ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPFIELD_TESTS=OFF >/dev/null
cmake --build "$root/build"
cd "$root/build/data"
exec "$root/build/deepfield" "$@"
