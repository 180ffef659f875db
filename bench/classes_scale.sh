#!/usr/bin/env bash
# testron-results on 10,000, 50,000 and 100,000 records in ten classes (ten folders), with
# every figure and the workbook (grades, one run a student, --xlsx), against Python's json
# module loading the same files (bench/count_records.py): CPU time (user + system) and peak
# memory from /usr/bin/time -v, the best of three runs each, with the files in the cache.
#
#   bench/classes_scale.sh [BUILD] [WORK]    (BUILD: build/bench; WORK: /tmp/testron-classes)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/bench}
work=${2:-/tmp/testron-classes}
tool=$build/tools/testron-results
classes=10

measure() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null |
    awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} /Maximum resident/ {m=$2}
                END {printf "%.2f %d\n", u + s, m}'
}

best() {
  local best_cpu="" best_kb=0
  for _ in 1 2 3; do
    read -r cpu kb < <(measure "$@")
    if [[ -z $best_cpu ]] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN {exit !(a < b)}'; then
      best_cpu=$cpu
    fi
    ((kb > best_kb)) && best_kb=$kb
  done
  echo "$best_cpu $best_kb"
}

printf '%-9s %12s %14s %12s %14s %12s %9s %9s\n' records "report CPU s" "+xlsx CPU s" "+xlsx MB" \
  "python CPU s" "python MB" ratio "+xlsx"
for count in 10000 50000 100000; do
  folders=()
  for ((c = 0; c < classes; c++)); do
    folder=$work/$count/class-$c
    folders+=("$folder")
    if [[ ! -d $folder ]]; then
      "$build/bench/make-records" $((count / classes)) "$folder" 5 $((c * count / classes))
    fi
  done
  find "$work/$count" -type f -name '*.json' -exec cat {} + >/dev/null
  book=$work/$count.xlsx
  read -r report_cpu report_kb < <(best "$tool" --marks 5:6,4:5,3:4 --attempt best "${folders[@]}")
  read -r tool_cpu tool_kb < <(best "$tool" --marks 5:6,4:5,3:4 --attempt best --xlsx "$book" \
    "${folders[@]}")
  read -r py_cpu py_kb < <(best python3 "$here/count_records.py" "${folders[@]}")
  ratio() { awk -v a="$1" -v b="$py_cpu" 'BEGIN {printf "%.2f", a / b}'; }
  printf '%-9s %12s %14s %12d %14s %12d %9s %9s\n' "$count" "$report_cpu" "$tool_cpu" \
    $((tool_kb / 1024)) "$py_cpu" $((py_kb / 1024)) "$(ratio "$report_cpu")" "$(ratio "$tool_cpu")"
done
