#!/usr/bin/env bash
# Builds the import benchmark (optimised build of the "default" preset), writes PowerPCB V3.5 files of
# 10 MB and 100 MB with the reader benchmark's generator, and prints the time of the whole import on the
# simulated host beside "wc -w" on the same file. Sizes in MB may be given instead: bench/import.sh 5 50
# --modern imports the same boards written as a V9.5 release (as bench/run.sh --modern reads them);
# --median N judges the median of N alternating runs instead of the best of three:
#   bench/import.sh --modern --median 10 1 10 100
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
form=()
suffix=""
runs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --modern) form=(--modern); suffix="-modern" ;;
    --median) runs=(--median --runs "${2:?}"); shift ;;
    *) break ;;
  esac
  shift
done
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100)

"$top/scripts/setup.sh" default
bin="$top/build/default/bench"
if [ ! -x "$bin/kestrane-bench-import" ]; then
  # The bench folder joined after this build tree was configured.
  (cd "$top" && cmake --preset default >/dev/null && cmake --build --preset default -j"$(nproc)" >/dev/null)
fi

data="$top/build/bench-data"
mkdir -p "$data"
files=()
for mb in "${sizes[@]}"; do
  f="$data/board-${mb}mb${suffix}.asc"
  # A file written by an older generator is written again.
  [ "$f" -nt "$bin/kestrane-generate-pads" ] || "$bin/kestrane-generate-pads" ${form[@]+"${form[@]}"} "$f" "$mb"
  files+=("$f")
done
"$bin/kestrane-bench-import" ${runs[@]+"${runs[@]}"} "${files[@]}"
