#!/usr/bin/env bash
# Fails, naming the file and the line, when an include runs against the layers:
#   engine/   includes only engine/ headers, and no Qt;
#   records/  includes only engine/ and records/ headers; Qt in its JSON codec alone;
#   ui/       never includes app/ or tools/.
# A quoted include is found by its file name among the project's headers, as the build's
# include paths find it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Where each header of ours lives: "record_store.h records".
declare -A home
while IFS= read -r header; do
  path=${header#./}
  home[${header##*/}]=${path%%/*}
done < <(find ./engine ./records ./ui ./app ./tools -name '*.h')

faults=0
fault() {
  echo "  $1" >&2
  faults=$((faults + 1))
}

# check FOLDER ALLOWED-HOMES... : every quoted include of FOLDER's sources must live in one
# of ALLOWED-HOMES (or be generated, such as program_version.h, which no folder holds).
check() {
  local folder=$1
  shift
  local allowed=" $* "
  while IFS=: read -r file line text; do
    # Bash's own matching, not a sed per line: a fork costs more than the whole check.
    [[ $text =~ \#include\ \"([^\"]+)\" ]] || continue
    local name=${BASH_REMATCH[1]}
    local where=${home[${name##*/}]:-}
    if [[ -n $where && $allowed != *" $where "* ]]; then
      fault "$file:$line: $folder/ may not include $where/$name"
    fi
  done < <(grep -n '#include "' -r "$folder" --include='*.cpp' --include='*.h' || true)
}

qt_free() {
  local folder=$1
  shift
  while IFS=: read -r file line text; do
    local allowed=false
    for exempt in "$@"; do [[ $file == "$exempt" ]] && allowed=true; done
    $allowed || fault "$file:$line: $folder/ uses no Qt: $text"
  done < <(grep -nE '#include <Q' -r "$folder" --include='*.cpp' --include='*.h' || true)
}

check engine engine
check records engine records
check ui engine records ui
qt_free engine
qt_free records records/record_json.h records/record_json.cpp

if ((faults > 0)); then
  echo "check-layers: $faults include(s) against the layers (see docs/architecture.md)" >&2
  exit 1
fi
echo "check-layers: engine/, records/ and ui/ include only what their layer may"
