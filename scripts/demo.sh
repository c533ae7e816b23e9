#!/usr/bin/env bash
# Starts the program in a fresh copy of the demo tree under the build folder, with that
# copy as drive C, so a run never changes the repository.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
demo="$root/$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp -R "$root/share/demo/." "$demo/"
cp "$root/share/ZEBRUN.BXT" "$demo/ZEB/"
if [ -f "$root/$build/share/VIROZAZ.HLP" ]; then
  cp "$root/$build/share/VIROZAZ.HLP" "$demo/ZEB/"
fi
cd "$demo/ZEB"
VIROZAZ_DRIVES="C=$demo" exec "$root/$build/virozaz"
