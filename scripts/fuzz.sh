#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, ASan, UBSan) and runs each on a copy
# of its seed corpus for FUZZ_SECONDS, one target at a time, building with JOBS jobs.
# Fails on any finding; prints the executions.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
CC=clang CXX=clang++ cmake -S . -B "$build" -DVIROZAZ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVIROZAZ_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_all
failed=0
while read -r binary corpus; do
  [ -n "$binary" ] || continue
  name=$(basename "$binary")
  work=$(mktemp -d)
  log="$build/$name.log"
  if "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      "$work" "$corpus" >"$log" 2>&1; then
    result="ok"
  else
    result="FINDING (see $log)"
    failed=1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  printf 'fuzz: %-22s %10s executions in %ss  %s\n' "$name" "$execs" "$seconds" "$result"
  rm -rf "$work"
done < "$build/fuzz_targets.txt"
exit $failed
