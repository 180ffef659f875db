#!/usr/bin/env bash
# testron-check on a results folder that lives on a disk of its own (a small tmpfs, root
# only): full, read-only, and not mounted at all, when only the empty mount point is left.
# Each is a finding and status 1; the mounted, marked, writable folder is none.
#
#   check_results_mount_test.sh WRITER TESTRON_CHECK TEST_FOLDER
set -uo pipefail
writer=$1 check=$2 sample=$3

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: needs root to mount a file system"
  exit 77
fi

scratch=$(mktemp -d)
share=$scratch/share
cleanup() {
  mountpoint -q "$share" && umount "$share"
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

# expect STATUS [KIND] WHAT: testron-check's status, and the one lab finding it gives.
expect() {
  local status=$1 kind=$2 what=$3 report got=0
  report=$("$check" --json "$scratch/test") || got=$?
  ((got == status)) || { echo "$report"; fail "$what: status $got, not $status"; }
  if [[ -n $kind && $report != *"\"kind\": \"$kind\""* ]]; then
    echo "$report"
    fail "$what: no $kind finding"
  fi
}

mount -t tmpfs -o size=64k,mode=0755 tmpfs "$share" || { fail "mount"; exit 1; }
"$writer" mark "$share/7a" || fail "marking the folder"
chmod 3773 "$share/7a"
setfacl -d -m u::rw,g::r,o::- "$share/7a" || fail "setfacl (package acl)"
expect 0 "" "a mounted, marked drop box"

dd if=/dev/zero of="$share/fill" bs=4k 2>/dev/null
expect 1 results-folder-not-writable "a full disk"
rm "$share/fill"

mount -o remount,ro "$share" || fail "remount read-only"
expect 1 results-folder-not-writable "a read-only disk"

umount "$share" || fail "umount"
expect 1 results-folder-missing "the share not mounted"
# What a teacher might do next, by hand, on the machine: the folder under the empty mount
# point, without the marker of the real one.
mkdir "$share/7a"
expect 1 results-folder-unmarked "a folder under the empty mount point"

if ((failures > 0)); then
  echo "check_results_mount_test: $failures check(s) failed" >&2
  exit 1
fi
echo "check_results_mount_test: all checks passed"
