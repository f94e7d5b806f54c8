#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a bounded time: fuzz/run.sh [SECONDS-PER-TARGET] [TARGET...] (default 60 seconds,
# every target). The seed corpus is built at run time from tests/data and the real PADS files beside the
# project, in a scratch folder of build/fuzz; what the fuzzer adds is kept in build/fuzz/corpus/ for the
# next run. Inputs that crash, leak or hang land in build/fuzz/artifacts/; the script then exits 1.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
case "$seconds" in '' | *[!0-9]*) echo "usage: fuzz/run.sh [SECONDS-PER-TARGET] [TARGET...]" >&2; exit 2 ;; esac

# Several runs side by side build once, beforehand, and say so with KESTRANE_FUZZ_BUILT=1.
[ "${KESTRANE_FUZZ_BUILT:-}" = 1 ] || "$top/scripts/setup.sh" fuzz
# KESTRANE_FUZZ_BIN runs copies of the targets (with their two editor libraries beside them), so that a
# long run keeps its build while the tree is rebuilt.
bin=${KESTRANE_FUZZ_BIN:-$top/build/fuzz/fuzz}
[ -z "${KESTRANE_FUZZ_BIN:-}" ] || export LD_LIBRARY_PATH="$bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
work="$top/build/fuzz"
fixtures="$top/../shared/fixtures/real"
[ -d "$fixtures" ] || fixtures=/work/shared/fixtures/real

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi

# ---- Seeds.
# Each run makes its own, so that runs of different targets may go side by side.
mkdir -p "$work"
seeds=$(mktemp -d "$work/seeds.XXXXXX")
trap 'rm -rf "$seeds"' EXIT
mkdir -p "$seeds/files" "$seeds/reader" "$seeds/import" "$seeds/lexer" "$seeds/parameters" "$seeds/settings" \
  "$seeds/command"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  cp "$f" "$seeds/files/$n-$(basename "$f")"
done < <(find "$top/tests/data" "$fixtures" -type f \( -iname '*.asc' -o -iname '*.txt' \) -size -2M -print0 2>/dev/null)

for f in "$seeds/files"/*; do
  [ -f "$f" ] || continue
  base=$(basename "$f")
  cp "$f" "$seeds/reader/$base"
  # Each section alone behind the file's header line, so that the fuzzer starts inside every grammar
  # even where the whole file is longer than the inputs it makes.
  awk -v out="$seeds/reader/$base" '
    NR == 1 { header = $0; next }
    /^\*[A-Z]+\*/ && $1 != "*REMARK*" && $1 != "*SIGNAL*" && $1 != "*END*" {
      n++; file = out "-section" n; print header > file
    }
    n > 0 && bytes[n] < 16384 { print >> file; bytes[n] += length($0) + 1 }
  ' "$f" || true
done
for s in "$seeds/reader"/*-section*; do [ -f "$s" ] && printf '*END*\r\n' >>"$s"; done

# The import refuses what recognition refuses: its seeds also carry every accepted header in place of
# the file's own.
headers=('!PADS-POWERPCB-V3.5-MILS!' '!PADS-POWERPCB-V2.0-BASIC!' '!PADS-POWERPCB-V1.5-METRIC!'
  '!PADS-POWERPCB-V3.0-INCHES!' '*PADS-PCB*' '!PADS-PADS2000-V4.0-MILS!' '!PADS-PERFORM-V6-MILS!')
for s in "$seeds/reader"/*; do
  head -c 32768 "$s" >"$seeds/import/$(basename "$s")"
  h=0
  for header in "${headers[@]}"; do
    h=$((h + 1))
    { printf '%s DESIGN DATABASE ASCII FILE 1.0\r\n' "$header"; tail -n +2 "$s" | head -c 32768 || true; } \
      >"$seeds/import/$(basename "$s")-h$h"
  done
done
# The command's input is its parameter line, then the file: the import's seeds behind a few such lines.
c=0
params=('FileName=/x.asc' '|FileName= ' 'Other=1|filename=a.asc|' '')
for s in "$seeds/import"/*; do
  c=$((c + 1))
  { printf '%s\n' "${params[$((c % ${#params[@]}))]}"; head -c 32768 "$s"; } >"$seeds/command/$(basename "$s")"
done
# The lexer's input is a program (up to 64 bytes, each choosing a token reader), 0xFF, then the text.
p=0
for s in "$seeds/reader"/*; do
  p=$((p + 1))
  { printf '\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17' |
      tail -c +$((p % 24 + 1)); printf '\xff'; head -c 8192 "$s"; } >"$seeds/lexer/$(basename "$s")"
done
printf 'Dialog=FileOpenSave|Path=/a.asc|Result=True' >"$seeds/parameters/1"
printf 'FileName=C:=x|  Path = /b | =dropped|noequals|Result=' >"$seeds/parameters/2"
printf '\x00\x04Path=' >"$seeds/parameters/3"
printf '[Layer]\r\n1=Top Layer\r\n2=Bottom Layer\r\n17=Internal Plane 1\r\n30=Mechanical Layer 2\r\n' >"$seeds/settings/1"
printf '[Other]\nx=y\n[Layer]\n5=top layer\n5=Not Imported\n31=Multi Layer\n' >"$seeds/settings/2"

# ---- Runs.
mkdir -p "$work/artifacts"
failed=()
for t in "${targets[@]}"; do
  exe="$bin/fuzz_$t"
  if [ ! -x "$exe" ]; then
    echo "== fuzz_$t: no such target" >&2
    failed+=("$t")
    continue
  fi
  corpus="$work/corpus/$t"
  mkdir -p "$corpus"
  seed="$seeds/$t"
  [ -d "$seed" ] || seed="$seeds/reader"
  case "$t" in
    import | command) maxlen=32768 ;;
    parameters | settings) maxlen=8192 ;;
    *) maxlen=65536 ;;
  esac
  echo "== fuzz_$t: $seconds s" >&2
  log="$work/artifacts/fuzz_$t.log"
  # intercept_tls_get_addr=0: LeakSanitizer's tracer otherwise crashes (exit 86) on a few inputs while
  # it walks the dynamic thread-local storage of the loaded editor libraries; a known fault of the
  # sanitizer runtime, not of this code. Leaks are still found: only that interception is off.
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$exe" "$corpus" "$seed" -dict="$top/fuzz/pads.dict" -max_total_time="$seconds" -max_len="$maxlen" \
    -timeout=20 -rss_limit_mb=2560 -artifact_prefix="$work/artifacts/fuzz_$t-" -print_final_stats=1 \
    >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|new_units_added)|^#[0-9]+.*DONE' "$log" | sed "s/^/   /" >&2 || true
  else
    echo "   fuzz_$t FOUND A PROBLEM; see $log and $work/artifacts/" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 | sed "s/^/   /" >&2 || true
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed for: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: nothing found (${targets[*]}: $seconds s each)" >&2
