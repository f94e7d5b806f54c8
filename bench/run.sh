#!/usr/bin/env bash
# Builds the reader benchmark (optimised build of the "default" preset), writes PowerPCB V3.5 files of
# 10 MB and 100 MB, and prints the reading time beside "wc -w" and the peak memory beside the file size.
# Sizes in MB may be given instead: bench/run.sh 5 50 500
# --modern first reads the same boards in the form of a V9.5 release (BASIC units, the 250-layer mode,
# font lines): bench/run.sh --modern 1 10 100
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
form=()
suffix=""
if [ "${1-}" = "--modern" ]; then
  form=(--modern)
  suffix="-modern"
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100)

"$top/scripts/setup.sh" default
bin="$top/build/default/bench"
if [ ! -x "$bin/kestrane-bench-reader" ]; then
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
"$bin/kestrane-bench-reader" "${files[@]}"
