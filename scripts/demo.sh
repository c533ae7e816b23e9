#!/usr/bin/env bash
# Starts the program in a fresh copy of the demo tree under the build folder, with that
# copy as drive C of the demo's DOSBox configuration (written into it), so that a run
# never changes the repository and DOSBox sees the same drives.
#   DEMO_DIR       where the copy goes (the build folder's demo/ when unset)
#   DEMO_NO_START  set: only make the copy
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in
  /*) built=$build ;;
  *) built=$root/$build ;;
esac
demo=${DEMO_DIR:-$built/demo}
rm -rf "$demo"
mkdir -p "$demo"
cp -R "$root/share/demo/." "$demo/"
cp "$root/share/ZEBRUN.BXT" "$demo/ZEB/"
if [ -f "$built/share/VIROZAZ.HLP" ]; then
  cp "$built/share/VIROZAZ.HLP" "$demo/ZEB/"
fi
config=$(<"$demo/dosbox.conf")
printf '%s\n' "${config//@DEMO@/$demo}" >"$demo/dosbox.conf"
# A stand-in for ZEB, so that ZEBRUN.BAT runs in DOSBox: it prints the command line it
# was given. As 8086 code at 100h:
#   mov ah,40h; mov bx,1; mov cx,43; mov dx,msg; int 21h     the text below
#   mov ah,40h; mov cl,[80h]; xor ch,ch; mov dx,81h; int 21h  the command tail
#   mov ah,40h; mov cx,2; mov dx,crlf; int 21h
#   mov ax,4C00h; int 21h
printf '\xb4\x40\xbb\x01\x00\xb9\x2b\x00\xba\x29\x01\xcd\x21\xb4\x40\x8a\x0e\x80\x00\x30\xed\xba\x81\x00\xcd\x21\xb4\x40\xb9\x02\x00\xba\x54\x01\xcd\x21\xb8\x00\x4c\xcd\x21%s\r\n' \
  "ZEB (the demo's stand-in) was started with:" >"$demo/ZEB/ZEB.COM"
[ -n "${DEMO_NO_START:-}" ] && exit 0
cd "$demo/ZEB"
VIROZAZ_DRIVES="dosbox:$demo/dosbox.conf" exec "$built/virozaz"
