#!/usr/bin/env bash
# Whether two builds of testron-check show every file the same: `--lines` at both box
# widths, standard output, standard error and exit status byte for byte, over the sample
# set, the test fixtures, the fuzz seeds, the RTF corpus beside the repository and the
# generated benchmark documents. For changes meant to leave reading as it was (speed work,
# a rearranged reader): any difference is listed, and the exit status is 1.
#
#   bench/same_lines.sh OLD/testron-check NEW/testron-check [more files or folders …]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(($# >= 2)) || { echo "usage: bench/same_lines.sh OLD-testron-check NEW-testron-check [paths …]" >&2; exit 2; }
old=$1
new=$2
shift 2
places=("$root/data" "$root/tests/fixtures" "$root/fuzz/corpus" "$@")
corpus=$(realpath -m "$root/../shared/rtf-corpus")
[[ -d $corpus ]] || corpus=/work/shared/rtf-corpus
[[ -d $corpus ]] && places+=("$corpus")
# The generated documents, when the bench build that makes them is there.
maker=$root/build/bench/bench/make-bench-file
if [[ -x $maker ]]; then
  places+=("$("$maker" rtf 1)" "$("$maker" rtf 20)" "$("$maker" picture 16)" "$("$maker" font-variants 2000)")
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
runs=0
differ=0
while IFS= read -r -d '' file; do
  for box in test title; do
    for build in old new; do
      status=0
      "${!build}" --lines "$file" --box "$box" >"$out/$build.out" 2>"$out/$build.err" || status=$?
      echo "$status" >>"$out/$build.err"
    done
    runs=$((runs + 1))
    if ! cmp -s "$out/old.out" "$out/new.out" || ! cmp -s "$out/old.err" "$out/new.err"; then
      differ=$((differ + 1))
      echo "differs: $file (--box $box)"
    fi
  done
done < <(find "${places[@]}" -type f -print0 | sort -z)
echo "$runs runs, $differ differ"
((differ == 0))
