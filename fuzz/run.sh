#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them briefly, side by side, each from its
# seed corpus. Exits non-zero on a crash, a sanitizer report, a leak, a timeout or running out
# of memory in any of them.
#   FENZO_FUZZ_BUILD   build directory (default: build-fuzz beside this script's parent)
#   FENZO_FUZZ_SECONDS how long each target runs (default: 30)
#   FENZO_FUZZ_TARGETS which targets run (default: all of them)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FENZO_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FENZO_FUZZ_SECONDS:-30}"
read -r -a targets <<<"${FENZO_FUZZ_TARGETS:-decompress cards scene svg_root}"

# Only the fuzz targets are built, so the rest of the game need not compile with clang.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DFENZO_FUZZ=ON -DFENZO_TESTS=OFF -DFENZO_BENCH=OFF >/dev/null
build_targets=()
for target in "${targets[@]}"; do build_targets+=("${target}_fuzz" "${target}_fuzz_seeds"); done
ninja -C "$build" "${build_targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz/work/$target"
  artifacts="$build/fuzz/artifacts/$target"
  rm -rf "$work" "$artifacts"
  mkdir -p "$work" "$artifacts"
  # Run on a copy so the generated seeds stay as they were built.
  cp "$build/fuzz/seeds/$target/"* "$work/"

  echo "fuzz: running ${target}_fuzz for ${seconds}s"
  "$build/fuzz/${target}_fuzz" "$work" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  artifacts="$build/fuzz/artifacts/$target"
  if ! wait "${pids[$i]}"; then
    echo "fuzz: ${target}_fuzz failed" >&2
    status=1
  fi
  # The closing lines: the final coverage and how many inputs ran.
  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units)" "$build/fuzz/$target.log" |
    sed "s/^/fuzz: ${target}: /" || true
  if [ "$status" -ne 0 ] || compgen -G "$artifacts/*" >/dev/null; then
    tail -n 40 "$build/fuzz/$target.log" >&2
  fi
  if compgen -G "$artifacts/*" >/dev/null; then
    echo "fuzz: ${target}_fuzz left findings in $artifacts:" >&2
    ls -l "$artifacts" >&2
    status=1
  fi
done
exit "$status"
