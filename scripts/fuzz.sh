#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang 14, AddressSanitizer and UBSan) and
# runs each for a bounded time. Any finding (crash, sanitizer report, broken promise,
# input slower than 10 s, more than 2 GB) fails the script; its input is kept in
# build/fuzz/findings/ and belongs in tests/fixtures/hostile/ with a test.
#
#   scripts/fuzz.sh                        every target for 60 s
#   scripts/fuzz.sh 300 rtf_reader_fuzz    one target for 300 s
#   FUZZ_ARGS="-runs=10000000" scripts/fuzz.sh 0 layout_fuzz     a long run by count
#   FUZZ_LOGS=<folder>                     where the logs go (default build/fuzz/logs)
#   FUZZ_PARALLEL=<n>                      targets run at once (default: one per core)
#
# Inputs that reach new code are kept in fuzz/corpus-run/<target>/ (not committed), so a
# later run starts where the last one stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(rtf_reader_fuzz plain_text_fuzz layout_fuzz text_lines_fuzz record_reader_fuzz
           record_cache_fuzz)
fi

./scripts/install-deps.sh
source scripts/compiler-cache.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Seeds: our own fixtures and the sample set; the layout has a byte format of its own.
file_seeds=("$root/tests/fixtures/rtf" "$root/tests/fixtures/questions"
            "$root/tests/fixtures/hostile" "$root/data")
seeds_of() {
  case $1 in
    layout_fuzz) echo "$root/fuzz/corpus/layout" ;;
    record_reader_fuzz) echo "$root/tests/fixtures/results" ;;
    record_cache_fuzz) echo "$root/fuzz/corpus/record_cache" ;;
    *) echo "${file_seeds[@]}" ;;
  esac
}
dict_of() {
  case $1 in
    rtf_reader_fuzz | text_lines_fuzz) echo "-dict=$root/fuzz/rtf.dict" ;;
    record_reader_fuzz) echo "-dict=$root/fuzz/record.dict" ;;
  esac
}
# A record is a few kilobytes, and the record target reads up to eight of them.
max_len_of() {
  case $1 in
    record_reader_fuzz) echo 32768 ;;
    *) echo 4096 ;;
  esac
}

findings=$root/build/fuzz/findings
logs=${FUZZ_LOGS:-$root/build/fuzz/logs}
mkdir -p "$findings" "$logs"
# The whole-path target writes its input to a file each time: on tmpfs that costs
# nothing, while a disk file system flushes every rewritten file.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One target per core at a time: each still gets its full time.
run_target() {
  local target=$1
  local corpus=$root/fuzz/corpus-run/$target
  mkdir -p "$corpus"
  local status=0
  # shellcheck disable=SC2046,SC2086
  TMPDIR=$scratch "$root/build/fuzz/fuzz/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len_of "$target")" \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" $(dict_of "$target") \
    ${FUZZ_ARGS:-} "$corpus" $(seeds_of "$target") >"$logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$logs/$target.status"
}

parallel=${FUZZ_PARALLEL:-$(nproc)}
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  echo "fuzz: $target for ${seconds}s ${FUZZ_ARGS:-}"
  run_target "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  if [[ $(cat "$logs/$target.status") != 0 ]]; then
    echo "fuzz: $target FOUND A FAULT; see $logs/$target.log and $findings/" >&2
    tail -n 40 "$logs/$target.log" >&2
    status=1
  fi
  grep -E '^(#[0-9]+\s+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
    "$logs/$target.log" | sed "s/^/fuzz: $target: /" || true
done
exit "$status"
