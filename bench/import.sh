#!/usr/bin/env bash
# Builds the import benchmark (optimised build of the "default" preset), writes PowerPCB V3.5 files of
# 10 MB and 100 MB with the reader benchmark's generator, and prints the time of the whole import on the
# simulated host beside "wc -w" on the same file. Sizes in MB may be given instead: bench/import.sh 5 50
#
# The generator starts its routes anywhere on a board of 1,000,000 by 800,000 mil, beyond the host's
# coordinates (at most 214,748 mil from the origin): most route corners would meet at the edge of that
# range and every track would search the same crowded corner for duplicates. The route coordinates are
# therefore brought to a tenth (a board of 100,000 by 80,000 mil) before the import is timed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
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
  generated="$data/board-${mb}mb.asc"
  [ -f "$generated" ] || "$bin/kestrane-generate-pads" "$generated" "$mb"
  f="$data/board-${mb}mb-routes-in-range.asc"
  if [ ! -f "$f" ]; then
    # Corner lines of the *ROUTE* section start with two numbers; the rest passes unchanged.
    awk 'BEGIN { ORS = "" }
         { line = $0; sub(/\r$/, "", line) }
         /^\*[A-Z]+\*/ { routes = (line ~ /^\*ROUTE\*/) || (routes && line ~ /^\*SIGNAL\*/) }
         routes && $1 ~ /^-?[0-9.]+$/ && $2 ~ /^-?[0-9.]+$/ {
           n = split(line, w, " "); out = sprintf("%.2f %.2f", w[1] / 10, w[2] / 10)
           for (i = 3; i <= n; ++i) out = out " " w[i]
           print out "\r\n"; next }
         { print line "\r\n" }' "$generated" > "$f.tmp"
    mv "$f.tmp" "$f"
  fi
  files+=("$f")
done
"$bin/kestrane-bench-import" "${files[@]}"
