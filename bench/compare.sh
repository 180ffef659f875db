#!/usr/bin/env bash
# Times `testron-check --lines` against two RTF-to-text converters, `unrtf --text` and
# `pandoc -f rtf -t plain`, on the same generated 20 MB Word-style Russian document, checks
# which of them reads its Russian right, and prints how many times faster testron-check is.
# Then testron-check alone on a 1 KB file (its fixed start), the 20 MB document and a 16 MB
# question that is mostly one pasted picture: CPU time, the speed beyond the fixed start
# and the peak memory of each. Installs unrtf, pandoc and hyperfine when they are missing.
# A report, never a verdict: the exit status says only whether the comparison could run.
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
picture=$("$maker" picture 16)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# About a kilobyte: a question file of a few lines, where the whole cost is the fixed start.
small=$out/small.rtf
{
  printf '{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}\r\n'
  for i in $(seq 11); do
    printf "\\\\pard\\\\fs22 \\\\'c2\\\\'ee\\\\'ef\\\\'f0\\\\'ee\\\\'f1 %d: \\\\'ea\\\\'e0\\\\'ea\\\\'ee\\\\'e9 \\\\'e3\\\\'ee\\\\'f0\\\\'ee\\\\'e4?\\\\par\r\n" "$i"
  done
  printf '}'
} >"$small"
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
  /usr/bin/time -f %M -o "$out/${names[$i]}.rss" ${commands[$i]} >"$out/${names[$i]}.txt" 2>/dev/null || true
  if grep -qF -- "$first" "$out/${names[$i]}.txt" && grep -qF -- "$last" "$out/${names[$i]}.txt"; then
    russian[${names[$i]}]=yes
  else
    russian[${names[$i]}]=no
  fi
done

hyperfine -N --warmup 2 --runs "$runs" --export-json "$out/fast.json" \
  -n testron-check "${commands[0]}" -n unrtf "${commands[1]}"
hyperfine -N --runs "$pandoc_runs" --export-json "$out/pandoc.json" -n pandoc "${commands[2]}"

# Whole runs of testron-check on 1, 10 and 100 MB: ten times the input should cost about
# ten times the time.
scaling=()
for megabytes in 1 10 100; do
  scaling+=(-n "${megabytes} MB" "$check --lines $("$maker" rtf "$megabytes")")
done
hyperfine -N --warmup 1 --runs 3 --export-json "$out/scaling.json" "${scaling[@]}"

# testron-check alone on the three sizes: CPU time and peak memory (the median of five).
hyperfine -N --warmup 2 --runs "$runs" --export-json "$out/sizes.json" \
  -n "1 KB" "$check --lines $small" -n "20 MB" "${commands[0]}" -n "16 MB picture" "$check --lines $picture"
for name in small doc picture; do
  for i in 1 2 3 4 5; do
    /usr/bin/time -f %M "$check" --lines "${!name}" 2>&1 >/dev/null | tail -1
  done | sort -n | sed -n 3p >"$out/$name.peak"
done
stat -c %s "$small" "$doc" "$picture" >"$out/bytes"

python3 - "$out" "${russian[testron-check]}" "${russian[unrtf]}" "${russian[pandoc]}" <<'EOF'
import json, sys
folder = sys.argv[1]
results = {}
for part in ["fast", "pandoc"]:
    for r in json.load(open(f"{folder}/{part}.json"))["results"]:
        results[r["command"]] = r
names = ["testron-check", "unrtf", "pandoc"]
russian = dict(zip(names, sys.argv[2:5]))
rss = {name: int(open(f"{folder}/{name}.rss").read().split()[-1]) / 1024 for name in names}
# On a busy machine the wall time mostly measures waiting for a core; the CPU time a
# reader used is the steadier figure, so ratios are given for both.
cpu = lambda r: r["user"] + r["system"]
ours = results["testron-check"]
print()
print(f"{'reader':<14} {'mean s':>8} {'± s':>7} {'CPU s':>7} {'peak RSS':>9} {'reads Russian':>14} "
      f"{'testron-check is':>24}")
for name in names:
    r = results[name]
    ratio = "" if name == names[0] else \
        f"{r['mean'] / ours['mean']:.1f}x faster ({cpu(r) / cpu(ours):.1f}x CPU)"
    print(f"{name:<14} {r['mean']:8.3f} {r['stddev'] or 0:7.3f} {cpu(r):7.3f} {rss[name]:6.0f} MB "
          f"{russian[name]:>14} {ratio:>24}")
wall = results["unrtf"]["mean"] / ours["mean"]
by_cpu = cpu(results["unrtf"]) / cpu(ours)
met = min(wall, by_cpu) >= 10 and russian["testron-check"] == "yes"
print()
print(f"goal: at least 10x faster than unrtf, reading Russian right: {wall:.1f}x "
      f"({by_cpu:.1f}x CPU), Russian {russian['testron-check']}: {'met' if met else 'NOT met'}")

# The fixed start (Qt, fonts, the stored forms' widths) is what the 1 KB run costs; the
# speed of reading is the size over the CPU time beyond it.
runs_by_size = {r["command"]: r for r in json.load(open(f"{folder}/sizes.json"))["results"]}
size_names = ["1 KB", "20 MB", "16 MB picture"]
peaks = dict(zip(size_names, (int(open(f"{folder}/{n}.peak").read()) / 1024
                              for n in ["small", "doc", "picture"])))
sizes_bytes = dict(zip(size_names, (int(b) for b in open(f"{folder}/bytes").read().split())))
fixed = cpu(runs_by_size["1 KB"])
print()
print(f"{'testron-check --lines':<22} {'bytes':>10} {'CPU s':>7} {'beyond start':>13} "
      f"{'MB/s':>8} {'peak RSS':>9} {'x 1 KB peak':>12}")
for name in size_names:
    r = runs_by_size[name]
    beyond = cpu(r) - fixed
    speed = "" if name == "1 KB" or beyond <= 0 else f"{sizes_bytes[name] / 2**20 / beyond:8.0f}"
    print(f"{name:<22} {sizes_bytes[name]:>10} {cpu(r):7.3f} {beyond:13.3f} {speed:>8} "
          f"{peaks[name]:6.1f} MB {peaks[name] / peaks['1 KB']:12.2f}")
picture_beyond = cpu(runs_by_size["16 MB picture"]) - fixed
picture_speed = sizes_bytes["16 MB picture"] / 2**20 / picture_beyond if picture_beyond > 0 else float("inf")
peak_ratio = peaks["20 MB"] / peaks["1 KB"]
print()
print(f"goal: 20 MB at most 0.10x unrtf's CPU time: {1 / by_cpu:.3f}x: "
      f"{'met' if by_cpu >= 10 else 'NOT met'}")
print(f"goal: 16 MB picture at least 300 MB/s beyond the fixed start: {picture_speed:.0f} MB/s: "
      f"{'met' if picture_speed >= 300 else 'NOT met'}")
print(f"goal: peak memory on 20 MB within 1.5x the 1 KB run's: {peak_ratio:.2f}x: "
      f"{'met' if peak_ratio <= 1.5 else 'NOT met'}")

sizes = {r["command"]: r for r in json.load(open(f"{folder}/scaling.json"))["results"]}
print()
print(f"{'testron-check --lines':<22} {'mean s':>8} {'CPU s':>7} {'x previous':>11}")
previous = None
for name in ["1 MB", "10 MB", "100 MB"]:
    r = sizes[name]
    step = f"{cpu(r) / cpu(previous):.1f}" if previous else ""
    print(f"{name:<22} {r['mean']:8.3f} {cpu(r):7.3f} {step:>11}")
    previous = r
EOF
