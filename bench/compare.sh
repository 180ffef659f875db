#!/usr/bin/env bash
# Times `testron-check --lines` against two RTF-to-text converters, `unrtf --text` and
# `pandoc -f rtf -t plain`, on the same generated 20 MB Word-style Russian document, checks
# which of them reads its Russian right, and prints how many times faster testron-check is.
# Installs unrtf, pandoc and hyperfine when they are missing. A report, never a verdict:
# the exit status says only whether the comparison could run.
#
#   bench/compare.sh [build folder]        (default: build/bench, the `bench` preset's)
#   RUNS=10 PANDOC_RUNS=2 bench/compare.sh # repetitions (pandoc takes half a minute a run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${RUNS:-10}
pandoc_runs=${PANDOC_RUNS:-2}

missing=()
for tool in unrtf pandoc hyperfine; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if ((${#missing[@]})); then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  echo "compare: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

check=$build/tools/testron-check
maker=$build/bench/make-bench-file
for binary in "$check" "$maker"; do
  [[ -x $binary ]] || { echo "compare: $binary is missing; build it: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done

doc=$("$maker" rtf 20)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "document: $doc ($(du -h "$doc" | cut -f1)); machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# The generated document's first and last paragraphs. A reader gets Russian right when
# its UTF-8 output holds both exactly: a wrong code page garbles them, a reader that
# stops early lacks the last.
first='Контрольная работа № 1 — «История России»'
last='Конец работы: объём проверен, всё верно.'
names=(testron-check unrtf pandoc)
commands=("$check --lines $doc" "unrtf --text $doc" "pandoc -f rtf -t plain --wrap=none $doc")
declare -A russian
for i in "${!names[@]}"; do
  ${commands[$i]} >"$out/${names[$i]}.txt" 2>/dev/null || true
  if grep -qF -- "$first" "$out/${names[$i]}.txt" && grep -qF -- "$last" "$out/${names[$i]}.txt"; then
    russian[${names[$i]}]=yes
  else
    russian[${names[$i]}]=no
  fi
done

hyperfine -N --warmup 2 --runs "$runs" --export-json "$out/fast.json" \
  -n testron-check "${commands[0]}" -n unrtf "${commands[1]}"
hyperfine -N --runs "$pandoc_runs" --export-json "$out/pandoc.json" -n pandoc "${commands[2]}"

python3 - "$out/fast.json" "$out/pandoc.json" "${russian[testron-check]}" "${russian[unrtf]}" \
  "${russian[pandoc]}" <<'EOF'
import json, sys
results = {}
for path in sys.argv[1:3]:
    for r in json.load(open(path))["results"]:
        results[r["command"]] = r
russian = dict(zip(["testron-check", "unrtf", "pandoc"], sys.argv[3:6]))
ours = results["testron-check"]["mean"]
print()
print(f"{'reader':<14} {'mean s':>8} {'± s':>7} {'max RSS':>9} {'reads Russian':>14} {'testron-check is':>18}")
for name in ["testron-check", "unrtf", "pandoc"]:
    r = results[name]
    ratio = "" if name == "testron-check" else f"{r['mean'] / ours:.1f}x faster"
    rss = max(r.get("memory_usage_byte", [0]) or [0]) / 2**20
    rss_text = f"{rss:.0f} MB" if rss else "-"
    print(f"{name:<14} {r['mean']:8.3f} {r['stddev'] or 0:7.3f} {rss_text:>9} {russian[name]:>14} {ratio:>18}")
goal = results["unrtf"]["mean"] / ours
print()
print(f"goal: at least 10x faster than unrtf, reading Russian right: "
      f"{goal:.1f}x, Russian {russian['testron-check']} -> {'met' if goal >= 10 and russian['testron-check'] == 'yes' else 'NOT met'}")
EOF
