#!/usr/bin/env bash
# Fails, naming the file and the line, when an include runs against the layers that
# docs/architecture.md draws, for every folder of ours:
#   engine/   includes only engine/ headers, and no Qt;
#   records/  includes only engine/ and records/ headers; Qt in its JSON codec alone;
#   grading/  includes engine/, records/ and grading/, and no Qt Widgets;
#   ui/       includes engine/ and ui/ alone;
#   app/      never includes tools/ or grading/; each tool only its own folder, the layers
#             below and tools/common/;
#   teacher/  the layers below, grading/, ui/, and testron-check's model in tools/check/,
#             whose findings its «Проверить тест» page shows.
# A quoted include is found by its file name among the project's headers, as the build's flat
# include paths find it; so every header's file name is one of a kind, and the check fails on
# two headers that share a name.
set -euo pipefail
cd "$(dirname "$0")/.."

faults=0
fault() {
  echo "  $1" >&2
  faults=$((faults + 1))
}

# Where each header of ours lives, by its folder: "record_store.h" -> "records",
# "check_command_line.h" -> "tools/check".
declare -A home
while IFS= read -r header; do
  path=${header#./}
  folder=${path%/*}
  name=${header##*/}
  if [[ -n ${home[$name]:-} ]]; then
    fault "$path: a header named $name already lives in ${home[$name]}/"
  fi
  home[$name]=$folder
done < <(find ./engine ./records ./grading ./ui ./app ./tools ./teacher -name '*.h' 2>/dev/null)

# check FOLDER ALLOWED-HOMES... : every quoted include of FOLDER's sources must live in one
# of ALLOWED-HOMES (or be generated, such as program_version.h, which no folder holds).
check() {
  local folder=$1
  shift
  local allowed=" $* "
  [[ -d $folder ]] || return 0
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

# Qt Core's containers and text, never a widget or a painter.
widget_free() {
  local folder=$1
  [[ -d $folder ]] || return 0
  while IFS=: read -r file line text; do
    [[ $text =~ \#include\ \<(Qt[A-Za-z]*/)?Q([A-Za-z]+) ]] || continue
    case ${BASH_REMATCH[1]} in "" | QtCore/) ;; *) fault "$file:$line: $folder/ uses Qt Core alone: $text" ;; esac
    case ${BASH_REMATCH[2]} in Widget | Application | Painter | Pixmap | Image | Font* | Color | Palette)
      fault "$file:$line: $folder/ uses Qt Core alone: $text" ;;
    esac
  done < <(grep -nE '#include <Q' -r "$folder" --include='*.cpp' --include='*.h' || true)
}

check engine engine
check records engine records
check grading engine records grading
check ui engine ui
check app engine records ui app
check tools/common tools/common
check tools/check engine records ui tools/check tools/common
check tools/results engine records grading ui tools/results tools/common
check teacher engine records grading ui teacher tools/check tools/common
qt_free engine
qt_free records records/record_json.h records/record_json.cpp
widget_free grading

if ((faults > 0)); then
  echo "check-layers: $faults include(s) against the layers (see docs/architecture.md)" >&2
  exit 1
fi
echo "check-layers: every folder includes only what its layer may"
