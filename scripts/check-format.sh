#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the project differs from what
# clang-format-14 makes of it with the project's .clang-format. `--fix` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(find . \( -path ./build -o -path ./.git \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [[ "${1:-}" == "--fix" ]]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi

# One run over every file; its complaints name each file that would change.
if report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "check-format: ${#files[@]} files formatted"
  exit 0
fi
echo "check-format: not formatted (run scripts/check-format.sh --fix):" >&2
grep -oE '^[^ :]+\.(cpp|h):[0-9]+:[0-9]+: (error|warning)' <<<"$report" | cut -d: -f1 | sort -u |
  sed 's/^/  /' >&2
exit 1
