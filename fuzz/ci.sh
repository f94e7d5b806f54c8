#!/usr/bin/env bash
# The short form of the fuzzing, for continuous integration: fuzz/ci.sh [SECONDS-PER-TARGET] (default 45).
# Builds the preset "fuzz" (scripts/setup.sh installs clang and its fuzzer runtime when run as root), then
# runs every target for that time, all side by side, each seeded from tests/data, the real PADS files and
# what earlier runs kept in build/fuzz/corpus/. Exits 1 when a target found a crash, a leak, undefined
# behaviour or a hang (the input and the log are in build/fuzz/artifacts/), or when the build failed.
# Without clang and without the rights to install it, it says so and exits 0: there is nothing to run.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-45}
case "$seconds" in '' | *[!0-9]* | 0) echo "usage: fuzz/ci.sh [SECONDS-PER-TARGET]" >&2; exit 2 ;; esac

if ! command -v clang++ >/dev/null 2>&1 && [ "$(id -u)" != 0 ]; then
  echo "fuzz: skipped (no clang++, and not root to install it)" >&2
  exit 0
fi
echo "== fuzz: build" >&2
"$top/scripts/setup.sh" fuzz

targets=()
for exe in "$top/build/fuzz/fuzz"/fuzz_*; do [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: the build made no targets" >&2
  exit 1
fi

echo "== fuzz: ${targets[*]}, $seconds s each, side by side" >&2
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for t in "${targets[@]}"; do
  KESTRANE_FUZZ_BUILT=1 "$top/fuzz/run.sh" "$seconds" "$t" >"$logs/$t" 2>&1 &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed+=("${targets[$i]}")
  cat "$logs/${targets[$i]}" >&2
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED for ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: nothing found (${targets[*]}: $seconds s each)" >&2
