#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only when run as root and only those missing), then
# configures and builds the given preset (default: "default"). Quiet unless something fails.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-default}

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev nlohmann-json3-dev libboost-dev librsvg2-bin)
case "$preset" in
  fuzz|asan) packages+=(clang libclang-rt-14-dev) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q "${missing[@]}" >/dev/null 2>&1 || { apt-get update -q >/dev/null 2>&1; apt-get install -y -q "${missing[@]}" >/dev/null; }
  else
    echo "missing Debian packages (run as root to install them): ${missing[*]}" >&2
  fi
fi

log="$top/build/$preset.log"
mkdir -p "$top/build"
if [ ! -f "$top/build/$preset/build.ninja" ]; then
  if ! (cd "$top" && cmake --preset "$preset") >"$log" 2>&1; then cat "$log" >&2; exit 1; fi
fi
if ! (cd "$top" && cmake --build --preset "$preset" -j"$(nproc)") >"$log" 2>&1; then cat "$log" >&2; exit 1; fi
