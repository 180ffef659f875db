#!/usr/bin/env bash
# A run's record when no thread can be started (a process limit reached): as root, the
# program's courier runs under another account with `ulimit -u 1`. It cannot hand the
# copy to a worker, so it must say the record was not kept, at once, and go on: not wait
# on a worker that never ran, not end the process. With threads, the same copy reaches
# the folder.
#
#   courier_thread_limit_test.sh WRITER
set -uo pipefail
writer=$1

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: needs root to run under another account's process limit (setpriv)"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
as_student() { setpriv --reuid=61020 --regid=61020 --clear-groups "$@"; }

# The other account runs a copy in the scratch folder: a checkout in a folder closed to
# other accounts (root's home) would keep it from the build's own.
cp "$writer" "$scratch/drop_box_writer"
chmod 0755 "$scratch/drop_box_writer"
writer=$scratch/drop_box_writer
mkdir "$scratch/results" "$scratch/outbox"
"$writer" mark "$scratch/results" || fail "marking the folder"
chown 61020:61020 "$scratch/results" "$scratch/outbox"

# Under the sanitizers the leak check at exit needs a thread of its own: it is left out
# of the run that can have none.
no_leak_check=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
status=0
said=$(as_student env ASAN_OPTIONS="$no_leak_check" \
  bash -c 'ulimit -u 1; exec "$0" courier "$1" "$2" run-1.json "{}"' \
  "$writer" "$scratch/results" "$scratch/outbox" 2>"$scratch/err") || status=$?
[[ $status -eq 0 ]] || fail "without threads: status $status: $(cat "$scratch/err")"
[[ $said == not-kept ]] || fail "without threads: said «$said», not «not-kept»"

said=$(as_student "$writer" courier "$scratch/results" "$scratch/outbox" run-2.json "{}")
[[ $said == in-folder && -f $scratch/results/run-2.json ]] ||
  fail "with threads: said «$said»; the folder holds: $(ls -A "$scratch/results")"

((failures == 0)) && echo "PASS"
exit $((failures > 0))
