#!/usr/bin/env bash
# Builds the benchmark in build-bench/ and the program as a user and as a package would
# build it, installs dialog, whiptail and strace if missing, checks the floor encoder,
# then runs virozaz against dialog, whiptail and the floor and prints a Markdown report
# on stdout (progress on stderr).
#   bench/run.sh [--rounds N] [--quick]     N rounds, 11 by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
jobs=${JOBS:-4}

missing=()
for tool in dialog whiptail strace; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y "${missing[@]}" >&2 || { apt-get update >&2 && apt-get install -y "${missing[@]}" >&2; }
  else
    echo "missing: ${missing[*]}; as root: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# The measured binary: the README's release build. Beside it, the C++ runtime shared,
# as a Debian package links it.
release="$build/variants/release"
shared="$build/variants/shared-runtime"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release -DVIROZAZ_TESTS=OFF >&2
cmake --build "$release" --target virozaz -j "$jobs" >&2
cmake -S "$root" -B "$shared" -DCMAKE_BUILD_TYPE=Release -DVIROZAZ_TESTS=OFF -DVIROZAZ_STATIC_RUNTIME=OFF >&2
cmake --build "$shared" --target virozaz -j "$jobs" >&2

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIROZAZ_BENCH=ON >&2
cmake --build "$build" --target virozaz_bench bench_model_test -j "$jobs" >&2
# Binaries just written are dirty in the page cache until written back, and a process
# that maps them alone would have them counted among its private dirty pages.
sync
"$build/bench/bench_model_test" --gtest_brief=1 >&2

echo "Machine: $(uname -srm); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs"
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); virozaz $(git -C "$root" rev-parse --short HEAD) (Release);" \
  "$(dpkg-query -W -f='dialog ${Version}' dialog), $(dpkg-query -W -f='whiptail ${Version}' whiptail)," \
  "ncurses $(dpkg-query -W -f='${Version}' libncursesw6 2>/dev/null || echo '?')"
echo
"$build/bench/virozaz_bench" --virozaz "$release/virozaz" \
  --build "release, shared C++ runtime=$shared/virozaz" \
  --build "RelWithDebInfo (the bench build)=$build/virozaz" "$@"
