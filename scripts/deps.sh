#!/usr/bin/env bash
# Installs the Debian packages that one make command needs, when any is missing.
# As root it runs apt-get; otherwise it prints the one line to run as root and fails.
#
#   deps.sh demo | install | package | test | fuzz | format
set -euo pipefail
# The program and its help file.
program=(cmake g++ make pkg-config libncurses-dev)
# The hardened build's flags and the package's dependencies (dpkg-buildflags,
# dpkg-shlibdeps); CPack's look at the binaries.
release=(dpkg-dev file)
# The test suite: GoogleTest, the terminal emulator of the end-to-end tests, the DOS
# emulator they compare with, and the checks of the package and its manual page.
# bindfs: a file system without unnamed temporaries, for the file replacement's fallback.
tests=(libgtest-dev libvterm-dev dosbox bindfs lintian mandoc man-db)
# clang with its libFuzzer and sanitizer runtimes.
fuzz=(clang libclang-rt-dev)
# The formatter the tree's .clang-format is written for.
format=(clang-format)

case "${1:-}" in
  demo) packages=("${program[@]}") ;;
  install | package) packages=("${program[@]}" "${release[@]}") ;;
  test) packages=("${program[@]}" "${release[@]}" "${tests[@]}") ;;
  fuzz) packages=("${program[@]}" "${fuzz[@]}") ;;
  format) packages=("${format[@]}") ;;
  *)
    echo "usage: $0 demo|install|package|test|fuzz|format" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages; as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi
