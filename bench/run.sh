#!/usr/bin/env bash
# Builds the benchmark (and the program) in build-bench/, installs dialog if missing,
# checks the least-repaint model, then runs virozaz against dialog and prints a Markdown
# report on stdout (progress on stderr).
#   bench/run.sh [--rounds N] [--quick]     N alternating rounds, 11 by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

if ! command -v dialog >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y dialog >&2 || { apt-get update >&2 && apt-get install -y dialog >&2; }
  else
    echo "dialog is missing; install it with: sudo apt-get install -y dialog" >&2
    exit 1
  fi
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIROZAZ_BENCH=ON >&2
cmake --build "$build" --target virozaz_bench bench_model_test -j "$(nproc)" >&2
"$build/bench/bench_model_test" --gtest_brief=1 >&2

echo "Machine: $(uname -srm); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs"
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(dialog --version | head -1 | sed 's/Version: /dialog /'); ncurses $(dpkg-query -W -f='${Version}' libncursesw6 2>/dev/null || echo '?')"
echo
"$build/bench/virozaz_bench" --dialog "$(command -v dialog)" "$@"

