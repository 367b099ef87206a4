#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite.
#   tools/test.sh             the normal build, in build/
#   tools/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DFENZO_SANITIZE=ON -DFENZO_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"

# ctest prints two lines for every test; a reader wants the progress, every failure in full
# (its line and its output) and ctest's closing summary, which the filter passes untouched.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | awk '
  /^ *Start +[0-9]+: / { next }
  /^Internal ctest changing into directory/ { next }
  match($0, /^ *([0-9]+)\/([0-9]+) Test +#[0-9]+: .* +Passed +[0-9.]+ sec$/) {
    split($1, done, "/")
    step = int(done[2] / 10); if (step < 1) step = 1
    if (done[1] % step == 0 || done[1] == done[2]) {
      printf "%d of %d tests done\n", done[1], done[2]
      fflush()
    }
    next
  }
  { print; fflush() }
'
