#!/usr/bin/env bash
# Kestrane beside the open-source peer pcb-rnd on the same boards, whole process against whole process:
#
#   bench/peer.sh [--quick] [--runs N] [--budget SECONDS] [FILE...]
#
# Per file, in alternating rounds: "./kestrane import FILE -o DIR" (the report, board.json and board.svg),
# the same with --no-json --no-svg (the import alone and its report), and "pcb-rnd -x stat --outfile OUT
# FILE" (pcb-rnd loads the board through its PADS reader and writes its statistics). The table gives the
# median of the rounds, processor time (user and system, as the other benchmarks) and elapsed time, and
# the ratio of each Kestrane form to pcb-rnd: below 1 Kestrane is the faster. It also says whether pcb-rnd
# loaded the file (its exit status) and what its statistics counted, beside Kestrane's own counts.
#
# The files, unless given: the generated boards of 1, 10 and 100 MB in both forms (build/bench-data,
# written by kestrane-generate-pads when missing) and the real boards of ../shared/fixtures/real but the
# two netlists. pcb-rnd refuses the generated boards as written (a remark block followed directly by its
# first record; route arcs whose marks the generator sets at random corners, with no equal radii, a
# connection's first corner among them), so each generated board is also timed as a copy both programs
# read alike: a blank line after each remark block and route corners without their arc marks ("-peer"
# beside the board's name). It still refuses the V3.5 form's part types, and reads route corners of a
# negative X as pin names (most of the modern form's routes, which are centred on the origin): its
# counts say what it loaded.
#
# Rounds: 10 (--runs); a file stops early, after 3 rounds, once its rounds have taken --budget seconds
# (default 60; pcb-rnd takes minutes at 100 MB), and after one round when pcb-rnd refused it (there is no
# time of the peer to set beside Kestrane's); the table says how many rounds each file had.
# --quick: the real boards and the 1 MB boards, one round, nothing judged: a few seconds (CI's form).
#
# pcb-rnd comes from Debian's packages pcb-rnd-core, pcb-rnd-io-alien (its PADS reader) and
# pcb-rnd-export (its statistics); run as root, the full form installs those that are missing (the quick
# form, which CI runs, installs nothing). Without pcb-rnd the side-by-side is skipped with a line saying so. Exit status: 0 unless the arguments are wrong: a peer
# that cannot load a file is a finding of the table, not a failure.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0 runs=10 budget=60
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --runs) runs=${2:?}; shift ;;
    --budget) budget=${2:?}; shift ;;
    -*) echo "usage: bench/peer.sh [--quick] [--runs N] [--budget SECONDS] [FILE...]" >&2; exit 2 ;;
    *) files+=("$1") ;;
  esac
  shift
done
[ $quick = 1 ] && runs=1

packages=(pcb-rnd-core pcb-rnd-io-alien pcb-rnd-export)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" = 0 ] && [ $quick = 0 ]; then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1; apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1; } || true
fi
peer=$(command -v pcb-rnd || true)
if [ -z "$peer" ] || [ ! -e /usr/lib/pcb-rnd/plugins/io_pads.so ] || [ ! -e /usr/lib/pcb-rnd/plugins/export_stat.so ]; then
  echo "peer: pcb-rnd with its PADS reader and statistics export is not installed (Debian: ${packages[*]}); side-by-side skipped"
  exit 0
fi

kestrane="$top/kestrane"
"$top/scripts/setup.sh" default || { echo "peer: the build failed; side-by-side skipped"; exit 0; }
bin="$top/build/default/bench"
data="$top/build/bench-data"
mkdir -p "$data"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The copy of a generated board that pcb-rnd reads: the same board, written the way its reader expects.
peer_copy() {
  awk '{ line = $0; sub(/\r$/, "", line) }
       remark && line !~ /^\*REMARK\*/ && line != "" { print "\r" }
       { remark = (line ~ /^\*REMARK\*/) }
       / C+W\r?$/ { sub(/ [0-9]+ C+W\r?$/, " 0\r") }
       { print }' "$1" >"$2"
}

if [ ${#files[@]} -eq 0 ]; then
  sizes=(1 10 100)
  [ $quick = 1 ] && sizes=(1)
  for mb in "${sizes[@]}"; do
    for form in "" -modern; do
      f="$data/board-${mb}mb${form}.asc"
      # (A file written by an older generator is written again, as bench/run.sh does.)
      if [ ! "$f" -nt "$bin/kestrane-generate-pads" ]; then
        "$bin/kestrane-generate-pads" ${form:+--modern} "$f" "$mb" >/dev/null || continue
      fi
      p="$data/board-${mb}mb${form}-peer.asc"
      [ "$p" -nt "$f" ] || peer_copy "$f" "$p"
      files+=("$f" "$p")
    done
  done
  for f in "$top"/../shared/fixtures/real/*.asc; do
    [ -f "$f" ] || continue
    case "$(basename "$f")" in *netlist*) continue ;; esac
    files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")")
  done
fi

# One timed run: "elapsed cpu exit-status" appended to $1, the command's output kept in $2.
TIMEFORMAT='%3R %3U %3S'
timed() {
  local log=$1 keep=$2 t rc
  shift 2
  t=$({ time "$@" >"$keep" 2>&1; } 2>&1)
  rc=$?
  # (The exit status of the timed command: "time" passes it on.)
  awk -v t="$t" -v rc="$rc" 'BEGIN { split(t, a, " "); printf "%s %.3f %d\n", a[1], a[2] + a[3], rc }' >>"$log"
}

median() {  # column $2 of file $1
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

settings="$out/settings"
mkdir -p "$settings"
# pcb-rnd leaves an emergency save (PCB.<pid>.save) in the working folder when it gives up on a board
# halfway: the rounds run in the temporary folder, with every file named from the root.
for i in "${!files[@]}"; do
  f=${files[$i]}
  [ -f "$f" ] && files[$i]="$(cd "$(dirname "$f")" && pwd)/$(basename "$f")"
done
cd "$out" || exit 0
# Both programs read the file once before the rounds, so that neither pays for bringing it into the page cache.
"$kestrane" --version >/dev/null 2>&1
: >"$out/table"
for f in "${files[@]}"; do
  [ -f "$f" ] || { echo "peer: no file $f" >&2; continue; }
  name=$(basename "$f" .asc)
  cat "$f" >/dev/null
  : >"$out/whole" ; : >"$out/alone" ; : >"$out/peer"
  start=$SECONDS
  round=0
  while [ $round -lt "$runs" ]; do
    # Alternate the order from round to round, so that a drift of the machine weighs on all three alike.
    if [ $((round % 2)) = 0 ]; then order=(whole alone peer); else order=(peer alone whole); fi
    for form in "${order[@]}"; do
      rm -rf "$out/k" "$out/stat"
      case $form in
        whole) timed "$out/whole" "$out/whole-out" "$kestrane" import "$f" -q -o "$out/k" --settings-dir "$settings" ;;
        alone) timed "$out/alone" "$out/alone-out" "$kestrane" import "$f" -q -o "$out/k" --settings-dir "$settings" --no-json --no-svg ;;
        peer)
          timed "$out/peer" "$out/peer-out" "$peer" -x stat --outfile "$out/stat" "$f"
          [ $round = 0 ] && { cp "$out/stat" "$out/stat-first" 2>/dev/null || : >"$out/stat-first"; } ;;
      esac
    done
    round=$((round + 1))
    [ "$(awk 'NR == 1 { print $3 }' "$out/peer")" = 0 ] || break
    [ $round -ge 3 ] && [ $((SECONDS - start)) -ge "$budget" ] && break
  done
  # Kestrane's counts from its result line; pcb-rnd's from its statistics (parts, nets, lines and arcs
  # on copper, polygons, plated holes).
  kc=$(sed -n 's/.*imported, \([0-9]*\) components, \([0-9]*\) nets, \([0-9]*\) tracks, \([0-9]*\) vias, \([0-9]*\) polygons.*/\1 \2 \3 \4 \5/p' "$out/whole-out" | head -1)
  pc=$(awk '
    /li:physical_layers/ { phys = 1 } /li:netlist/ { phys = 0 }
    phys && /^[ \t]*lines=/ { sub(/.*=/, ""); lines += $0 }
    phys && /^[ \t]*arcs=/ { sub(/.*=/, ""); arcs += $0 }
    phys && /^[ \t]*polys=/ { sub(/.*=/, ""); polys += $0 }
    /ha:edited/ { edited = 1 }
    edited && /^[ \t]*nets=/ && nets == "" { sub(/.*=/, ""); nets = $0 }
    /ha:subcircuits/ { sc = 1 }
    sc && /^[ \t]*total=/ { sub(/.*=/, ""); parts = $0; sc = 0 }
    /^[ \t]*holes_plated=/ { sub(/.*=/, ""); holes = $0 }
    END { if (parts != "" || nets != "") printf "%s %s %d %d %d %s\n", parts, nets, lines, arcs, polys, holes }' "$out/stat-first")
  printf '%s %s %s %s %s %s %s %s %s %s %s %s|%s|%s\n' "$name" "$round" \
    "$(median "$out/whole" 2)" "$(median "$out/whole" 1)" "$(median "$out/alone" 2)" "$(median "$out/alone" 1)" \
    "$(median "$out/peer" 2)" "$(median "$out/peer" 1)" \
    "$(awk 'NR == 1 { print $3 }' "$out/whole")" "$(awk 'NR == 1 { print $3 }' "$out/alone")" \
    "$(awk 'NR == 1 { print $3 }' "$out/peer")" "$(stat -c %s "$f")" "$kc" "$pc" >>"$out/table"
  echo "peer: $name done, $round rounds, $((SECONDS - start)) s" >&2
done

echo
echo "Kestrane beside pcb-rnd $("$peer" --version 2>/dev/null | head -1 | sed "s/^This is //; s/^pcb-rnd //") ($(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "median of the rounds; cpu = user + system, s; x = Kestrane's time / pcb-rnd's (below 1: Kestrane faster)"
awk -F'|' -v quick=$quick '
  function ratio(a, b) { return (a == "" || b == "" || b <= 0) ? "-" : sprintf("%.2f", a / b) }
  {
    split($1, v, " "); name = v[1]
    loaded = v[11] == 0 && $3 != ""
    # (A refusal takes the peer no time worth comparing: its ratios are left out.)
    refusal = "REFUSED (exit " v[11] " after " v[8] " s)"
    if (!loaded) v[7] = v[8] = ""
    printf "%-34s %7.1f %3d %8.3f %8.3f %8s %6s %6s %8.3f %8.3f %8s %6s %6s  %s\n", name, v[12] / 1e6, v[2],
           v[3], v[5], v[7], ratio(v[3], v[7]), ratio(v[5], v[7]), v[4], v[6], v[8], ratio(v[4], v[8]),
           ratio(v[6], v[8]), (loaded ? "loads" : refusal)
    counts[NR] = sprintf("%-34s kestrane %s (exit %s) | pcb-rnd %s", name, ($2 == "" ? "-" : $2), v[9], ($3 == "" ? "-" : $3))
    if (loaded && !quick && v[5] >= v[7]) slower = slower " " name
    if (loaded && !quick && v[3] >= v[7]) slowerwhole = slowerwhole " " name
  }
  BEGIN {
    printf "%-34s %7s %3s %8s %8s %8s %6s %6s %8s %8s %8s %6s %6s  %s\n", "file", "MB", "n", "whole", "alone",
           "pcb-rnd", "x", "x", "whole", "alone", "pcb-rnd", "x", "x", "pcb-rnd"
    printf "%-34s %7s %3s %8s %8s %8s %6s %6s %8s %8s %8s %6s %6s  %s\n", "", "", "", "cpu", "cpu", "cpu", "whole",
           "alone", "elapsed", "elapsed", "elapsed", "whole", "alone", ""
  }
  END {
    print ""
    print "counts: kestrane components nets tracks vias polygons | pcb-rnd subcircuits nets lines arcs polygons plated-holes"
    for (i = 1; i <= NR; ++i) print counts[i]
    print ""
    if (quick) print "peer: not judged (quick form: one round)"
    else {
      printf "peer: the import alone faster than pcb-rnd on every file it loads (cpu): %s\n", slower == "" ? "yes" : "NO:" slower
      printf "peer: the whole command faster than pcb-rnd on every file it loads (cpu): %s\n", slowerwhole == "" ? "yes" : "NO:" slowerwhole
    }
  }' "$out/table"
exit 0
