#!/usr/bin/env bash
# Builds the spatial index benchmark (optimised build of the "default" preset) and prints the cost of the
# editor's window queries on boards of 10,000 and 1,000,000 tracks. A number of queries may be given
# instead of 100,000: bench/spatial.sh 20000
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$top/scripts/setup.sh" default
bin="$top/build/default/bench"
if [ ! -x "$bin/kestrane-bench-spatial" ]; then
  # The benchmark joined after this build tree was configured.
  (cd "$top" && cmake --preset default >/dev/null && cmake --build --preset default -j"$(nproc)" >/dev/null)
fi
"$bin/kestrane-bench-spatial" "$@"
