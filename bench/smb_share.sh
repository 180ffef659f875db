#!/usr/bin/env bash
# testron-results on a real SMB share: Samba serving a results folder on 127.0.0.1, read
# through smbnetfs (a FUSE SMB client), with and without the cache of records read.
#
#   bench/smb_share.sh [BUILD [RECORDS [ROUNDS]]]
#
# BUILD holds bench/make-records, tools/testron-results and teacher/testron-teacher (the
# `bench` preset: build/bench); RECORDS is how many records (5000); ROUNDS how many times
# each reading is taken (3). Root only, with samba and smbnetfs installed
# (apt-get install samba smbnetfs; where the system's services start on installing, stop
# the system's smbd afterwards if it is not wanted).
#
# Everything lives in one temporary folder: Samba's configuration, its private and state
# folders, the records, the mount point and the teacher's cache. smbd serves the folder to
# guests on 127.0.0.1 alone, on a free port of its own, and is stopped at the end, the share
# unmounted and the folder removed, also when a step fails. The share is unmounted and
# mounted again before each reading, so that nothing comes from the kernel's caches; the
# records stay in the server's page cache, as on a file server that has them in memory.
# A benchmark: it reports, it is not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
count=${2:-5000}
rounds=${3:-3}
results=$build/tools/testron-results
make_records=$build/bench/make-records

die() {
  echo "smb_share: $*" >&2
  exit 1
}
[[ $(id -u) -eq 0 ]] || die "needs root (smbd, and mounting the share)"
[[ -c /dev/fuse ]] || die "no /dev/fuse: smbnetfs cannot mount here"
for tool in smbd smbnetfs; do
  command -v "$tool" >/dev/null || die "$tool is missing: apt-get install samba smbnetfs"
done
[[ -x $results && -x $make_records ]] ||
  die "no $results or $make_records: cmake --preset bench && cmake --build --preset bench"

scratch=$(mktemp -d)
chmod 0755 "$scratch"  # the guest account reads the records through it
mnt=$scratch/mnt
server=
cleanup() {
  if mountpoint -q "$mnt" 2>/dev/null; then umount "$mnt" 2>/dev/null || umount -l "$mnt"; fi
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# A port no one listens on.
port=
for candidate in $(shuf -i 20000-60000 -n 20); do
  if ! ss -Hltn "sport = :$candidate" | grep -q .; then
    port=$candidate
    break
  fi
done
[[ -n $port ]] || die "no free port found"

mkdir -p "$scratch"/{records,new,samba/{private,lock,state,cache,pid,ncalrpc,log},home/.smb,mnt}
cat >"$scratch/samba/smb.conf" <<EOF
[global]
  server role = standalone server
  workgroup = WORKGROUP
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = $port
  disable netbios = yes
  private dir = $scratch/samba/private
  lock directory = $scratch/samba/lock
  state directory = $scratch/samba/state
  cache directory = $scratch/samba/cache
  pid directory = $scratch/samba/pid
  ncalrpc dir = $scratch/samba/ncalrpc
  log file = $scratch/samba/log/smbd.log
  max log size = 0
  map to guest = bad user
  guest account = nobody
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  usershare max shares = 0
[records]
  path = $scratch/records
  read only = yes
  guest ok = yes
EOF
# smbnetfs and the Samba client library it uses read their settings from ~/.smb.
cat >"$scratch/home/.smb/smbnetfs.conf" <<EOF
smb_query_browsers false
auth "guest" ""
EOF
chmod 0600 "$scratch/home/.smb/smbnetfs.conf"  # smbnetfs ignores auth lines others may read
cat >"$scratch/home/.smb/smb.conf" <<EOF
[global]
  workgroup = WORKGROUP
  client min protocol = SMB2
  disable netbios = yes
  private dir = $scratch/home/.smb
  lock directory = $scratch/home/.smb
  state directory = $scratch/home/.smb
  cache directory = $scratch/home/.smb
EOF

echo "== $count records (bench/make-records), an hour old: final records the cache keeps"
"$make_records" "$count" "$scratch/records" >/dev/null
touch -d '1 hour ago' "$scratch/records"/*.json
chmod -R a+rX "$scratch/records"

# In the foreground, so that it is this script's child; in a process group of its own, which
# it ends as it stops.
smbd --foreground -s "$scratch/samba/smb.conf" </dev/null &
server=$!
for _ in $(seq 100); do
  ss -Hltn "sport = :$port" | grep -q . && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
ss -Hltn "sport = :$port" | grep -q . ||
  { cat "$scratch/samba/log/smbd.log" >&2 2>/dev/null; die "smbd did not start"; }

share=$mnt/127.0.0.1:$port/records
mount_share() {
  (cd / && HOME=$scratch/home smbnetfs "$mnt" -o "config=$scratch/home/.smb/smbnetfs.conf")
  for _ in $(seq 100); do
    mountpoint -q "$mnt" && [[ -d $share ]] && return 0
    sleep 0.1
  done
  die "smbnetfs did not mount the share"
}
unmount_share() { umount "$mnt"; }
remount() {
  unmount_share
  mount_share
}

export XDG_CACHE_HOME=$scratch/cache
format="%e s wall, %U + %S s CPU, %M KB peak"
# timed LABEL COMMAND...: the command's wall and CPU time on one line; its output kept.
timed() {
  local label=$1
  shift
  /usr/bin/time -o "$scratch/time" -f "$format" "$@" >"$scratch/out"
  printf '%-46s %s\n' "$label" "$(cat "$scratch/time")"
}
opened() {
  # Records opened by a reading, when strace is here to count them.
  command -v strace >/dev/null || return 0
  strace -f -qq -e trace=openat -o "$scratch/trace" "$results" "$share" >/dev/null
  echo "    records opened: $(grep -c '\.json"' "$scratch/trace")"
}

mount_share
echo "== the share: $share, on $(stat -f -c %T "$share") ($(uname -r)); load: $(cut -d' ' -f1-3 /proc/loadavg)"
[[ $(ls "$share" | grep -c '\.json$') -eq $count ]] || die "the share does not list $count records"

for round in $(seq "$rounds"); do
  echo "-- round $round"
  remount
  timed "ls of the share (names only)" ls "$share"
  remount
  timed "ls -l of the share (names and attributes)" ls -l "$share"
  remount
  timed "--no-cache: every record read" "$results" --no-cache "$share"
  cp "$scratch/out" "$scratch/fresh"
  rm -rf "$XDG_CACHE_HOME"
  remount
  timed "first reading: every record read, cache written" "$results" "$share"
  cmp -s "$scratch/out" "$scratch/fresh" || die "the first reading's report differs"
  remount
  timed "reopened, new mount, from the cache" "$results" "$share"
  cmp -s "$scratch/out" "$scratch/fresh" || die "the report from the cache differs"
  timed "reopened again, same mount" "$results" "$share"
done
remount
opened

echo "== five new records arrive, then the folder is reopened"
arrived=$count
arrive() {
  "$make_records" 5 "$scratch/new" 5 "$arrived" >/dev/null
  arrived=$((arrived + 5))
  touch -d '1 hour ago' "$scratch/new"/*.json
  chmod a+r "$scratch/new"/*.json
  mv "$scratch/new"/*.json "$scratch/records"/
}
for round in $(seq "$rounds"); do
  arrive
  remount
  timed "reopened after 5 new records, new mount" "$results" "$share"
done
"$results" --no-cache "$share" >"$scratch/fresh"
cmp -s "$scratch/out" "$scratch/fresh" || die "the report with the new records differs"
arrive
remount
opened

# The teacher's window on the same share, when a desktop can be made for it.
teacher=$build/teacher/testron-teacher
if [[ -x $teacher ]] && command -v Xvfb >/dev/null && command -v dbus-run-session >/dev/null &&
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "== testron-teacher on the share, the cache written (bench/teacher_open.py)"
  remount
  env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS "$here/../tests/e2e/with_xvfb.sh" \
    dbus-run-session -- /usr/bin/python3 "$here/teacher_open.py" "$build" "$share" 2>&1 |
    grep -E '^round|teacher_open' || true
else
  echo "== testron-teacher skipped: needs Xvfb, dbus-run-session and python3-pyatspi"
fi
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
