#!/usr/bin/env bash
# Imports every comparison file (the real PADS files, tests/data, the generated benchmark boards) with one
# build of the simulated host and keeps each report, board.json and board.svg under OUT/<name>/.
# Two runs, before and after a change, are then compared with "diff -r":
#
#   scripts/compare-outputs.sh build/default /tmp/before      (with the old build)
#   scripts/compare-outputs.sh build/default /tmp/after       (with the new one)
#   diff -r /tmp/before /tmp/after
#
# The clock in each report and the output folder are blanked, so that two runs differ only where the
# builds do. BENCH_MB (default "1 10") lists the generated boards to include; they are written with the build's
# generator into build/bench-data when missing.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: scripts/compare-outputs.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
fixtures="$top/../shared/fixtures/real"
[ -d "$fixtures" ] || fixtures=/work/shared/fixtures/real

files=("$fixtures"/*.asc)
while IFS= read -r f; do files+=("$f"); done < <(find "$top/tests/data" -name '*.asc' | sort)
data="$top/build/bench-data"
mkdir -p "$data"
for mb in ${BENCH_MB-1 10}; do
  f="$data/board-${mb}mb.asc"
  [ -f "$f" ] || "$build/bench/kestrane-generate-pads" "$f" "$mb" >/dev/null
  files+=("$f")
done

settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
for f in "${files[@]}"; do
  name=${f#"$top/"}
  name=${name//\//_}
  name=${name//../up}
  dir="$out/$name"
  rm -rf "$dir"
  rc=0
  "$build/kestrane-host" import "$f" --out "$dir" --settings-dir "$settings" >"$out/$name.stdout" 2>&1 || rc=$?
  echo "exit $rc" >>"$out/$name.stdout"
  # The clock and the output folder are the only things that differ between two runs of the same build.
  sed -i "s|$out/|OUT/|g" "$out/$name.stdout"
  for rep in "$dir"/*.rep; do [ -f "$rep" ] && sed -i 's/^Time           : .*/Time           : -/' "$rep"; done
done
echo "compared ${#files[@]} files into $out"
