#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target fenzo

exec ./build/fenzo "$@"
