#!/usr/bin/env bash
# The benchmark suite in one command, one table at the end:
#
#   bench/suite.sh            files of 1, 10 and 100 MB (several minutes)
#   bench/suite.sh --quick    1 MB only (under a minute once built; CI runs this form)
#
# It builds the "default" preset and runs the benchmarks beside it: bench/run.sh (the reader alone,
# kestrane-bench-reader), bench/import.sh (the whole import on the simulated host, kestrane-bench-import)
# and the editor's spatial benchmark. The table shows, per file size, "wc -w" on the same file in the same
# run, the reader's and the import's time and their ratio to "wc -w", the reader's peak heap and the
# import's peak resident memory against the file size, and the growth of each time against the growth of
# the file; then the whole command (import plus board.json and board.svg) against the import alone at 10
# and 100 MB, with their peak memory; then the cost of one window query of the spatial index on boards of
# 10,000 and 1,000,000 objects; then hostile files (kestrane-bench-hostile): the time of reading 100,000
# part decals whose names are made to collide in an unkeyed name index against as many ordinary names, and
# the import's peak resident memory on files of bad part lines of 2, 20 and 60 MB (2 MB only in the quick
# form), whose floor is 8 times the file plus 100 MB; then the import beside the open-source peer pcb-rnd
# on the same boards (bench/peer.sh: the generated boards and the real ones, median of alternating
# rounds; the quick form runs one round on the real boards and the 1 MB ones). The benchmarks' own floors
# ("met" / "NOT MET") follow the table.
#
# Exit status: the full form fails when a benchmark misses one of its floors; both forms fail when a
# benchmark did not run through (the import of a generated file failed, a program crashed). The quick
# form does not judge speed: 1 MB is too small for a shared machine to time. The side-by-side with pcb-rnd
# fails neither form: a peer that is missing is skipped with a line saying so, and the peer being faster
# on a file is a finding of its table ("NO: ..."), not a floor.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  '') ;;
  *) echo "usage: bench/suite.sh [--quick]" >&2; exit 2 ;;
esac
sizes=(1 10 100)
bad_sizes=(2 20 60)
if [ $quick = 1 ]; then sizes=(1); bad_sizes=(2); fi

# GNU time measures the peak resident memory of the import; it is installed like the build's packages.
if [ ! -x /usr/bin/time ] && [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1; DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null 2>&1; } || true
fi

"$top/scripts/setup.sh" default
bin="$top/build/default/bench"
data="$top/build/bench-data"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=()

# ---- The reader (it also writes the generated files the others use).
echo "== reader: ${sizes[*]} MB" >&2
reader_rc=0
"$top/bench/run.sh" "${sizes[@]}" >"$out/reader" 2>&1 || reader_rc=$?
cat "$out/reader" >&2
grep -q '^board-' "$out/reader" || failed+=("reader")

# ---- The whole import: its times from bench/import.sh (every size in one run, as it judges growth),
# then its peak memory from one more import of each of the same files, alone in a process of its own.
echo "== import: ${sizes[*]} MB" >&2
"$top/bench/import.sh" "${sizes[@]}" >"$out/import-run" 2>&1 || true
cat "$out/import-run" >&2
grep '^board-' "$out/import-run" >"$out/import" || failed+=("import")
grep -q 'NOT IMPORTED' "$out/import-run" && failed+=("import")
: >"$out/rss"
if [ -x /usr/bin/time ]; then
  while read -r name _; do
    mb=${name#board-}
    mb=${mb%%mb*}
    # (Its exit status speaks of its floors; whether it imported, its table says.)
    /usr/bin/time -f "$mb %M" -a -o "$out/rss" "$bin/kestrane-bench-import" --runs 1 "$data/$name" >"$out/once" 2>&1 || true
    { grep -q '^board-' "$out/once" && ! grep -q 'NOT IMPORTED' "$out/once"; } || failed+=("import of $name for its memory")
  done <"$out/import"
fi

# ---- The whole command: "kestrane import" with board.json and board.svg against the same import with
# neither (--no-json --no-svg), processor time best of three and peak resident memory, at 10 and 100 MB
# (1 MB in the quick form).
command_sizes=(10 100)
if [ $quick = 1 ]; then command_sizes=(1); fi
host="$top/build/default/kestrane-host"
: >"$out/command"
if [ -x /usr/bin/time ]; then
  echo "== command: ${command_sizes[*]} MB" >&2
  for mb in "${command_sizes[@]}"; do
    file="$data/board-${mb}mb.asc"
    [ -f "$file" ] || "$bin/kestrane-generate-pads" "$file" "$mb" >/dev/null
    for form in alone whole; do
      extra=()
      [ $form = alone ] && extra=(--no-json --no-svg)
      best="" peak=0
      for _ in 1 2 3; do
        rm -rf "$out/cmd"
        if ! /usr/bin/time -f "%U %S %M" -o "$out/cmd-time" "$host" import "$file" -q -o "$out/cmd" \
            --settings-dir "$out/settings" "${extra[@]}" >/dev/null 2>"$out/cmd-err"; then
          # Exit 3 (imported, errors in the report) is an import too.
          grep -q . "$out/cmd/board-${mb}mb.rep" 2>/dev/null || { failed+=("command $form at $mb MB"); break; }
        fi
        read -r user sys rss <"$out/cmd-time"
        t=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
        [ "$rss" -gt "$peak" ] && peak=$rss
      done
      echo "$mb $form ${best:-} $peak" >>"$out/command"
    done
  done
  rm -rf "$out/cmd"
  cat "$out/command" >&2
fi

# ---- The spatial index.
spatial_rc=0
spatial=""
for exe in "$bin/bench_spatial" "$bin/kestrane-bench-spatial"; do [ -x "$exe" ] && spatial=$exe && break; done
if [ -n "$spatial" ]; then
  echo "== spatial index" >&2
  "$spatial" >"$out/spatial" 2>&1 || spatial_rc=$?
  cat "$out/spatial" >&2
  [ $spatial_rc = 0 ] || failed+=("spatial")
else
  echo "== spatial index: no benchmark program in $bin" >&2
  : >"$out/spatial"
fi

# ---- Hostile files: a flood of colliding names, and bad part lines for the import's memory.
echo "== hostile files" >&2
"$bin/kestrane-bench-hostile" names --dir "$out" >"$out/names" 2>&1 || true
cat "$out/names" >&2
grep -q '^100000 ' "$out/names" || failed+=("name flood")
: >"$out/badrss"
if [ -x /usr/bin/time ]; then
  for mb in "${bad_sizes[@]}"; do
    f="$data/bad-parts-${mb}mb.asc"
    [ "$f" -nt "$bin/kestrane-bench-hostile" ] || "$bin/kestrane-bench-hostile" bad-parts "$f" "$mb"
    size=$(stat -c %s "$f")
    /usr/bin/time -f "$mb $size %M" -a -o "$out/badrss" "$bin/kestrane-bench-import" --runs 1 "$f" >"$out/once" 2>&1 || true
    grep -q '^bad-parts-' "$out/once" || failed+=("import of bad-parts-${mb}mb.asc")
  done
  # The floor: at most 8 times the file plus 100 MB.
  awk '{ peak = $3 * 1024; floor = 8 * $2 + 100e6
         printf "bad part lines, %s MB: peak %.1f MB, floor %.1f MB: %s\n", $1, peak / 1e6, floor / 1e6,
                (peak <= floor ? "met" : "NOT MET") }' "$out/badrss" >"$out/badfloor"
fi

# ---- Beside the peer (its own table; installs pcb-rnd when run as root, skips without it).
echo "== beside pcb-rnd" >&2
peer_form=()
[ $quick = 1 ] && peer_form=(--quick)
"$top/bench/peer.sh" ${peer_form[@]+"${peer_form[@]}"} >"$out/peer" 2>"$out/peer-err" || echo "peer: did not run through" >>"$out/peer"
cat "$out/peer-err" >&2

# ---- The table.
{
  echo
  echo "Kestrane benchmarks ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, commit $(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo '?'))"
  awk -v sizes="${sizes[*]}" -v bad_sizes="${bad_sizes[*]}" '
    FILENAME ~ /reader$/ && /^board-/ {
      mb = $1; sub(/^board-/, "", mb); sub(/mb.*$/, "", mb)
      size[mb] = $2; rwc[mb] = $8; rcpu[mb] = $9; rx[mb] = $10; heap[mb] = $12; heapx[mb] = $13 }
    FILENAME ~ /import$/ && /^board-/ {
      mb = $1; sub(/^board-/, "", mb); sub(/mb.*$/, "", mb)
      # (The import reads the reader file with its routes brought into the host range; its size is
      # given in MiB.)
      isize[mb] = $2 * 1.048576; iwc[mb] = $3; imp[mb] = $4; ix[mb] = $5; ikernel[mb] = $11 }
    FILENAME ~ /rss$/ && NF == 2 { rss[$1] = $2 * 1024 / 1e6 }
    FILENAME ~ /spatial$/ && $1 ~ /^[0-9]+$/ && NF >= 6 { sq[$1] = $4; sw[$1] = $5 }
    FILENAME ~ /names$/ && $1 == "100000" { nflood = $3; ncontrol = $4 }
    FILENAME ~ /badrss$/ && NF == 3 { bsize[$1] = $2 / 1e6; brss[$1] = $3 * 1024 / 1e6 }
    function cell(v, f) { return v == "" ? "-" : sprintf(f, v) }
    # (A ">" inside printf arguments would be a redirection: comparisons stay in functions.)
    function ratio(a, b) { return (a == "" || b == "" || b <= 0) ? "-" : sprintf("%.2f", a / b) }
    END {
      n = split(sizes, s, " ")
      nb = split(bad_sizes, b, " ")
      printf "\n%-44s", "file size"
      for (i = 1; i <= n; ++i) printf " %10s", s[i] " MB"
      printf "\n%-44s", "wc -w, s (cpu, reader run)"
      for (i = 1; i <= n; ++i) printf " %10s", cell(rwc[s[i]], "%.3f")
      printf "\n%-44s", "reader, s (cpu)"
      for (i = 1; i <= n; ++i) printf " %10s", cell(rcpu[s[i]], "%.3f")
      printf "\n%-44s", "reader, x wc -w"
      for (i = 1; i <= n; ++i) printf " %10s", cell(rx[s[i]], "%.2f")
      printf "\n%-44s", "wc -w, s (import run)"
      for (i = 1; i <= n; ++i) printf " %10s", cell(iwc[s[i]], "%.3f")
      printf "\n%-44s", "full import, s"
      for (i = 1; i <= n; ++i) printf " %10s", cell(imp[s[i]], "%.3f")
      printf "\n%-44s", "full import, x wc -w"
      for (i = 1; i <= n; ++i) printf " %10s", cell(ix[s[i]], "%.2f")
      printf "\n%-44s", "of the import, kernel (fresh memory), s"
      for (i = 1; i <= n; ++i) printf " %10s", cell(ikernel[s[i]], "%.3f")
      printf "\n%-44s", "reader peak heap, MB"
      for (i = 1; i <= n; ++i) printf " %10s", cell(heap[s[i]], "%.1f")
      printf "\n%-44s", "reader peak heap, x file size"
      for (i = 1; i <= n; ++i) printf " %10s", cell(heapx[s[i]], "%.2f")
      printf "\n%-44s", "import peak resident memory, MB"
      for (i = 1; i <= n; ++i) printf " %10s", cell(rss[s[i]], "%.1f")
      printf "\n%-44s", "import peak resident memory, x file size"
      for (i = 1; i <= n; ++i) printf " %10s", ratio(rss[s[i]], isize[s[i]])
      if (n > 1) {
        printf "\n%-44s", "growth from " s[1] " MB: size"
        for (i = 1; i <= n; ++i) printf " %10s", ratio(size[s[i]], size[s[1]])
        printf "\n%-44s", "growth from " s[1] " MB: reader time"
        for (i = 1; i <= n; ++i) printf " %10s", ratio(rcpu[s[i]], rcpu[s[1]])
        printf "\n%-44s", "growth from " s[1] " MB: import time"
        for (i = 1; i <= n; ++i) printf " %10s", ratio(imp[s[i]], imp[s[1]])
      }
      printf "\n\n%-44s %10s %10s %10s\n", "spatial index, objects", "10,000", "1,000,000", "ratio"
      printf "%-44s %10s %10s %10s\n", "window query at random, us (cpu)", cell(sq[10000], "%.3f"),
             cell(sq[1000000], "%.3f"), ratio(sq[1000000], sq[10000])
      printf "%-44s %10s %10s %10s\n", "window query along a walk, us (cpu)", cell(sw[10000], "%.3f"),
             cell(sw[1000000], "%.3f"), ratio(sw[1000000], sw[10000])
      printf "\n%-44s %10s %10s %10s\n", "part decals of 100,000 names", "flood", "control", "ratio"
      printf "%-44s %10s %10s %10s\n", "read, s (cpu)", cell(nflood, "%.3f"), cell(ncontrol, "%.3f"), ratio(nflood, ncontrol)
      printf "\n%-44s", "bad part lines, file size"
      for (i = 1; i <= nb; ++i) printf " %10s", b[i] " MB"
      printf "\n%-44s", "import peak resident memory, MB"
      for (i = 1; i <= nb; ++i) printf " %10s", cell(brss[b[i]], "%.1f")
      printf "\n%-44s", "import peak resident memory, x file size"
      for (i = 1; i <= nb; ++i) printf " %10s", ratio(brss[b[i]], bsize[b[i]])
      printf "\n"
    }' "$out/reader" "$out/import" "$out/rss" "$out/spatial" "$out/names" "$out/badrss"
  awk -v sizes="${command_sizes[*]}" '
    NF == 4 { t[$1 " " $2] = $3; m[$1 " " $2] = $4 * 1024 / 1e6 }
    function cell(v, f) { return v == "" ? "-" : sprintf(f, v) }
    function ratio(a, b) { return (a == "" || b == "" || b <= 0) ? "-" : sprintf("%.2f", a / b) }
    END {
      n = split(sizes, s, " ")
      printf "\n%-44s", "whole command (import, board.json, board.svg)"
      for (i = 1; i <= n; ++i) printf " %10s", s[i] " MB"
      printf "\n%-44s", "import alone (--no-json --no-svg), s (cpu)"
      for (i = 1; i <= n; ++i) printf " %10s", cell(t[s[i] " alone"], "%.3f")
      printf "\n%-44s", "whole command, s (cpu)"
      for (i = 1; i <= n; ++i) printf " %10s", cell(t[s[i] " whole"], "%.3f")
      printf "\n%-44s", "writing the outputs, x the import"
      for (i = 1; i <= n; ++i) printf " %10s", ratio(t[s[i] " whole"] - t[s[i] " alone"], t[s[i] " alone"])
      printf "\n%-44s", "import alone, peak resident memory, MB"
      for (i = 1; i <= n; ++i) printf " %10s", cell(m[s[i] " alone"], "%.1f")
      printf "\n%-44s", "whole command, peak resident memory, MB"
      for (i = 1; i <= n; ++i) printf " %10s", cell(m[s[i] " whole"], "%.1f")
      printf "\n%-44s", "whole command peak, x the import alone"
      for (i = 1; i <= n; ++i) printf " %10s", ratio(m[s[i] " whole"], m[s[i] " alone"])
      printf "\n"
    }' "$out/command"
  echo
  {
    # The outputs cost at most the import itself, and the whole command stays within twice its memory.
    awk '
      NF == 4 { t[$1 " " $2] = $3; m[$1 " " $2] = $4; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
      END {
        for (i = 1; i <= n; ++i) {
          mb = order[i]; a = t[mb " alone"]; w = t[mb " whole"]
          if (a == "" || w == "" || a <= 0) continue
          if (mb < 10) { printf "floors at %s MB: not judged (too small to time)\n", mb; continue }
          printf "floor: writing the outputs at %s MB costs at most the import (%.2fx): %s\n", mb, (w - a) / a,
                 (w - a <= a ? "met" : "NOT MET")
          printf "floor: the whole command at %s MB stays within 2x the import'"'"'s peak memory (%.2fx): %s\n", mb,
                 m[mb " whole"] / m[mb " alone"], (m[mb " whole"] <= 2 * m[mb " alone"] ? "met" : "NOT MET")
        }
      }' "$out/command" | sed 's/^/command /'
    grep -h -E '^(floors?|growth)' "$out/reader" | sed 's/^/reader /' || true
    grep -h -E '^(floors?|growth)' "$out/import-run" | sed 's/^/import /' || true
    grep -h -E '^query cost' "$out/spatial" | sed 's/^/spatial index /' || true
    grep -h -E '^floor' "$out/names" | sed 's/^/hostile /' || true
    sed 's/^/hostile /' "$out/badfloor" 2>/dev/null || true
  } >"$out/floors"
  sed 's/^/  /' "$out/floors"
  cat "$out/peer"
}

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: did not run through: ${failed[*]}" >&2
  exit 1
fi
# The hostile files' floors are not about speed on a shared machine: a flood that is not met is a name
# index that a file steers, and memory is not timing; both forms judge them.
if grep -q '^hostile .*NOT MET' "$out/floors"; then
  echo "bench: a floor of the hostile files was not met" >&2
  exit 1
fi
if [ $quick = 0 ] && { [ $reader_rc != 0 ] || grep -q 'NOT MET' "$out/floors"; }; then
  echo "bench: a floor was not met" >&2
  exit 1
fi
