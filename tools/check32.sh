#!/usr/bin/env bash
# The 32-bit check (32-bit Android targets): every source of the game compiles with -m32, and
# the tests of what depends on the word size (seeded draws, colour parsing) run as a 32-bit
# program. Only the C library and GoogleTest's own sources (Debian's googletest) are 32-bit
# here: the other libraries are 64-bit only, so the rest is compiled, not linked.
#   FENZO_CHECK32_BUILD  where the 32-bit objects go (default: build-m32)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
build="${FENZO_CHECK32_BUILD:-build-m32}"
mkdir -p "$build"
flags=(-m32 -std=c++20 -Wall -Wextra -Werror -I. -DFENZO_SOURCE_ASSETS=\"assets\")
read -r -a library_flags <<<"$(pkg-config --cflags sdl2 SDL2_image SDL2_ttf SDL2_mixer icu-uc \
  sqlite3)"

echo "check32: compiling every source with -m32"
git ls-files 'app/*.cpp' 'core/*.cpp' 'home/*.cpp' 'platform/*.cpp' 'players/*.cpp' \
  'table/*.cpp' 'util/*.cpp' 'ads/*.cpp' |
  xargs -P "$(nproc)" -I{} g++ "${flags[@]}" "${library_flags[@]}" -fsyntax-only {}

echo "check32: running the word-size tests as a 32-bit program"
gtest=/usr/src/googletest/googletest
if [ ! -f "$build/gtest.a" ]; then
  g++ -m32 -std=c++20 -O1 -I"$gtest/include" -I"$gtest" -c "$gtest/src/gtest-all.cc" \
    -o "$build/gtest-all.o"
  g++ -m32 -std=c++20 -O1 -I"$gtest/include" -c "$gtest/src/gtest_main.cc" -o "$build/gtest_main.o"
  ar rcs "$build/gtest.a" "$build/gtest-all.o" "$build/gtest_main.o"
fi
g++ "${flags[@]}" -O1 -I"$gtest/include" tests/random_test.cpp tests/color_test.cpp \
  platform/random.cpp platform/color.cpp "$build/gtest.a" -pthread -o "$build/word_size_tests"
"$build/word_size_tests"
