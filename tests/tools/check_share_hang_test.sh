#!/usr/bin/env bash
# testron-check and testron-results on a results folder whose share does not answer, as a
# hard network mount does when its server is down: every access to it blocks in the kernel.
# The share here is a FUSE file system that never answers the kernel's first request
# (tests/support/hang_share.py, root only). The check must end within its time limit
# with the finding results-folder-not-responding and status 1, a check of a test folder
# on the share with «не отвечает» and status 1, testron-results with «не отвечает» and
# status 1, and SIGTERM must end either at any time.
#
#   check_share_hang_test.sh TESTRON_CHECK TEST_FOLDER TESTRON_RESULTS
set -uo pipefail
check=$1 sample=$2 results=$3

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: needs root to mount a file system"
  exit 77
fi
if [[ ! -c /dev/fuse ]]; then
  echo "SKIP: no /dev/fuse here to make a share that does not answer"
  exit 77
fi

scratch=$(mktemp -d)
share=$scratch/share
server=
cleanup() {
  # Closing the device ends the connection: whatever waits on the share gets an error.
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  # A share whose server has gone is no mount point to `mountpoint`, yet still mounted.
  umount -l "$share" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

chmod 0755 "$scratch"
mkdir "$share" "$scratch/test"
cp "$sample"/ini "$sample"/[1-5].rtf "$scratch/test"/
printf '[results]\nfolder = %s\n' "$share/7a" >"$scratch/test/testron.conf"
chmod -R a+rX "$scratch/test"

# Mounts the share and then holds the device open without ever reading it.
/usr/bin/python3 "$(dirname "$0")/../support/hang_share.py" "$share" "$scratch/mounted" &
server=$!
for _ in $(seq 50); do
  [[ -e $scratch/mounted ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -e $scratch/mounted ]]; then
  echo "SKIP: a FUSE file system cannot be mounted here"
  server=
  exit 77
fi
# The share is really stuck: a plain stat does not come back.
timeout -s KILL 2 stat "$share/7a" >/dev/null 2>&1
(($? == 137)) || fail "stat on the share came back: the share is not stuck"

echo "== the check ends, with the finding"
start=$SECONDS
report=$(timeout -s KILL 30 "$check" --json "$scratch/test")
status=$?
((status == 1)) || fail "status $status, not 1"
((SECONDS - start <= 15)) || fail "took $((SECONDS - start)) s"
[[ $report == *'"kind": "results-folder-not-responding"'* ]] ||
  { echo "$report"; fail "no results-folder-not-responding finding"; }
[[ $report == *'не отвечает'* ]] || fail "the message does not say «не отвечает»"

# ends_on_sigterm NAME COMMAND...: SIGTERM a second after the start ends it, status 143.
ends_on_sigterm() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 1
  kill -TERM "$pid"
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "SIGTERM did not end $name"
    kill -KILL "$pid"
  fi
  wait "$pid"
  local status=$?
  ((status == 143)) || fail "$name after SIGTERM: status $status, not 143"
}

echo "== SIGTERM ends the check while it waits"
ends_on_sigterm testron-check "$check" "$scratch/test"

echo "== a test folder on the share: the check ends, saying so, in a report and for one file"
for how in "" "--json" "--lines"; do
  start=$SECONDS
  if [[ $how == --lines ]]; then
    said=$(timeout -s KILL 30 "$check" --lines "$share/test/1.rtf" 2>&1)
  else
    said=$(timeout -s KILL 30 "$check" $how "$share/test" 2>&1)
  fi
  status=$?
  ((status == 1)) || fail "check $how on the share: status $status, not 1"
  ((SECONDS - start <= 15)) || fail "check $how on the share took $((SECONDS - start)) s"
  [[ $said == *'не отвечает'* ]] || { echo "$said"; fail "check $how does not say «не отвечает»"; }
done

echo "== testron-results ends, saying the folder does not answer"
start=$SECONDS
said=$(timeout -s KILL 30 "$results" "$share/7a" 2>&1)
status=$?
((status == 1)) || fail "testron-results: status $status, not 1"
((SECONDS - start <= 15)) || fail "testron-results took $((SECONDS - start)) s"
[[ $said == *'не отвечает'* ]] || { echo "$said"; fail "testron-results does not say «не отвечает»"; }

echo "== SIGTERM ends testron-results while it waits"
ends_on_sigterm testron-results "$results" "$share/7a"

if ((failures > 0)); then
  echo "check_share_hang_test: $failures check(s) failed" >&2
  exit 1
fi
echo "check_share_hang_test: all checks passed"
