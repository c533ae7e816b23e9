#!/usr/bin/env bash
# Applies the tree's .clang-format to every C++ file, or checks that each already
# follows it (listing those that do not, and failing).
#   format.sh apply | check
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  apply) args=(-i) ;;
  check) args=(--dry-run --Werror) ;;
  *)
    echo "usage: $0 apply|check" >&2
    exit 2
    ;;
esac
# The files git knows of; in a copy without git, every C++ file of the source folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.h.in')
else
  mapfile -d '' files < <(find src tests tools bench cmake -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) -print0)
fi
if [ "$1" = check ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format "${args[@]}" "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'Not in the tree'"'"'s format (make format applies it):\n' >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
  echo "All ${#files[@]} C++ files are in the tree's format."
else
  clang-format "${args[@]}" "${files[@]}"
fi
