#!/usr/bin/env bash
# testron-results on a results folder served over FUSE, as a file server's share is: the
# second reading takes the records from the teacher's cache, and gives the same report as a
# reading of every record; --no-cache reads every record again. A record changed in place
# behind the listing's back (same size, inode and time) shows which reading was which. On a
# share that numbers its files anew at each mount, the cache serves them all the same.
# (Root only, with /dev/fuse and python3-fusepy; skipped otherwise.)
#
#   results_cache_share_test.sh TESTRON_RESULTS FIXTURES SLOW_SHARE
set -uo pipefail
tool=$1 fixtures=$2 share_server=$3

if [[ $(id -u) -ne 0 || ! -c /dev/fuse ]]; then
  echo "SKIP: needs root and /dev/fuse to mount a share"
  exit 77
fi
if ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
  echo "SKIP: python3-fusepy is not installed"
  exit 77
fi

scratch=$(mktemp -d)
share=$scratch/share
server=
cleanup() {
  umount "$share" 2>/dev/null || umount -l "$share" 2>/dev/null
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir "$scratch/records" "$share"
cp "$fixtures"/results/*.json "$scratch/records"/
touch -d '1 hour ago' "$scratch/records"/*.json
/usr/bin/python3 "$share_server" "$scratch/records" "$share" 0 &
server=$!
for _ in $(seq 50); do mountpoint -q "$share" && break; sleep 0.1; done
mountpoint -q "$share" || { echo "FAIL: the share did not mount" >&2; exit 1; }

export XDG_CACHE_HOME=$scratch/cache
report() { "$tool" --csv "$@" "$share" 2>&1; }

fresh=$(report --no-cache)
[[ -e $XDG_CACHE_HOME ]] && fail "--no-cache wrote a cache"
[[ $(report) == "$fresh" ]] || fail "the first reading with the cache differs"
cache_file=$(find "$XDG_CACHE_HOME/testron" -name 'records-*.cache' 2>/dev/null)
[[ -n $cache_file ]] || fail "no cache written for a share"
[[ $(stat -c %a "$XDG_CACHE_HOME/testron") == 700 ]] || fail "the cache folder is not 0700"
[[ -n $cache_file && $(stat -c %a "$cache_file") == 600 ]] || fail "the cache file is not 0600"
[[ $(report) == "$fresh" ]] || fail "the reading from the cache differs"

# lab-07 becomes lab-99 in place: the listing sees nothing, the cache still holds lab-07.
/usr/bin/python3 - "$scratch/records/20261215-091500-lab-07-100-00000001.json" <<'PY'
import os, sys
path = sys.argv[1]
st = os.stat(path)
with open(path, "r+b") as f:
    data = f.read().replace(b'"machine": "lab-07"', b'"machine": "lab-99"')
    f.seek(0)
    f.write(data)
os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))
PY
[[ $(report) == "$fresh" ]] || fail "the second reading did not come from the cache"
[[ $(report --no-cache) == *lab-99* ]] || fail "--no-cache did not read the record again"

# A share that numbers its files in the order they are first looked up after each mount, as
# smbnetfs does: mounted again and looked at in another order, every record has another
# inode, and the cache still serves every one (the cache file is then not rewritten).
umount "$share"
wait "$server"
server=
mount_share() {
  /usr/bin/python3 "$share_server" --inodes-as-asked "$scratch/records" "$share" 0 &
  server=$!
  for _ in $(seq 50); do mountpoint -q "$share" && break; sleep 0.1; done
  mountpoint -q "$share" || { echo "FAIL: the share did not mount" >&2; exit 1; }
}
unmount_share() { umount "$share" && wait "$server" && server=; }
export XDG_CACHE_HOME=$scratch/cache-asked
mount_share
numbered=$(report --no-cache)
[[ $(report) == "$numbered" ]] || fail "the first reading with the cache differs (inodes as asked)"
cache_file=$(find "$XDG_CACHE_HOME/testron" -name 'records-*.cache' 2>/dev/null)
cache_inode=$(stat -c %i "$cache_file")
first=$(ls -U "$share" | head -1)
first_inode=$(stat -c %i "$share/$first")
unmount_share
mount_share
ls -U "$share" | tac | while read -r name; do stat "$share/$name" >/dev/null; done
[[ $(stat -c %i "$share/$first") != "$first_inode" ]] ||
  fail "the share gave $first its number again: the case is not shown"
[[ $(report) == "$numbered" ]] || fail "the reading after a new mount differs"
[[ $(stat -c %i "$cache_file") == "$cache_inode" ]] ||
  fail "records were read again after a new mount: the cache file was rewritten"
unmount_share

((failures == 0)) && echo "results_cache_share_test: all passed"
exit $((failures > 0))
