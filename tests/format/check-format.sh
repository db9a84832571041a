#!/usr/bin/env bash
# Fails when a C++ source of the project does not follow .clang-format.
set -euo pipefail
root="$1"
clang_format="${2:-clang-format}"
cd "$root"
status=0
while IFS= read -r -d '' file; do
    if ! "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file"
        status=1
    fi
done < <(find src tests bench -name '*.cpp' -print0 -o -name '*.h' -print0)
exit "$status"
