#!/usr/bin/env bash
# The results drop box of the lab guide, tried with real accounts: as root, commands run
# under two students' and a teacher's user and group ids (setpriv), none of which need
# exist in /etc/passwd. A student writes a record but cannot list the box, nor read,
# change, replace or remove another's record; the teacher lists and reads them all; and
# testron-check, run as the teacher, finds the box sound, and faults a box open to all.
#
#   drop_box_test.sh WRITER TESTRON_CHECK TEST_FOLDER
set -uo pipefail
writer=$1 check=$2 sample=$3

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: needs root to act as students and a teacher (setpriv)"
  exit 77
fi

teacher=61000 teachers=61100 anna=61001 boris=61002
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# as ID [GROUP] -- COMMAND…: the command under that user id, its own group id and, for the
# teacher, the teachers' group; nothing else of root's.
as() {
  local id=$1 groups=(--clear-groups)
  shift
  if [[ $1 != -- ]]; then groups=(--groups "$1"); shift; fi
  shift
  setpriv --reuid="$id" --regid="$id" "${groups[@]}" -- \
    env HOME="$scratch/home-$id" XDG_RUNTIME_DIR= "$@"
}
# The accounts run their own copies: the build tree may lie where they cannot go (a
# checkout in root's home, closed to every other account).
mkdir "$scratch/bin"
cp "$writer" "$scratch/bin/drop_box_writer"
cp "$check" "$scratch/bin/testron-check"
chmod 0755 "$scratch/bin" "$scratch/bin"/*
writer=$scratch/bin/drop_box_writer check=$scratch/bin/testron-check
for id in $teacher $anna $boris; do
  mkdir -p "$scratch/home-$id" && chown "$id:$id" "$scratch/home-$id"
done

echo "== the box, made as the lab guide says"
box=$scratch/results/7a
mkdir "$scratch/results"
"$writer" mark "$box" || fail "marking the box"
chown "$teacher:$teachers" "$box"
chmod 3773 "$box"
setfacl -d -m u::rw,g::r,o::- "$box" || fail "setfacl (package acl)"

echo "== students write"
as $anna -- "$writer" write "$box" anna.json '{"student":"Анна"}' || fail "Anna cannot write"
as $boris -- "$writer" write "$box" boris.json '{"student":"Борис"}' || fail "Boris cannot write"
# The program brings its own record up to date as the student works.
as $anna -- "$writer" write "$box" anna.json '{"student":"Анна","answered":6}' ||
  fail "Anna cannot bring her own record up to date"

echo "== a student cannot reach another's record"
as $boris -- ls "$box" >/dev/null 2>&1 && fail "Boris lists the box"
as $boris -- cat "$box/anna.json" >/dev/null 2>&1 && fail "Boris reads Anna's record"
as $boris -- sh -c "echo '{}' >'$box/anna.json'" 2>/dev/null && fail "Boris overwrites Anna's record"
as $boris -- rm -f "$box/anna.json" 2>/dev/null && fail "Boris removes Anna's record"
as $boris -- mv "$box/anna.json" "$box/moved.json" 2>/dev/null && fail "Boris renames Anna's record"
as $boris -- "$writer" write "$box" anna.json '{"student":"Анна","answered":0}' 2>/dev/null &&
  fail "Boris replaces Anna's record by a rename"

echo "== the teacher reads them all"
listed=$(as $teacher $teachers -- ls "$box" | tr '\n' ' ')
[[ $listed == "anna.json boris.json " ]] || fail "the teacher lists: $listed"
[[ $(as $teacher $teachers -- cat "$box/anna.json") == '{"student":"Анна","answered":6}' ]] ||
  fail "the teacher reads Anna's record"
as $teacher $teachers -- cat "$box/boris.json" >/dev/null || fail "the teacher reads Boris's record"
for record in anna boris; do
  mode=$(stat -c '%a %g' "$box/$record.json")
  [[ $mode == "640 $teachers" ]] || fail "$record.json: mode and group $mode, not 640 $teachers"
done

echo "== testron-check, run as the teacher"
test_folder=$scratch/test
mkdir "$test_folder"
cp "$sample"/ini "$sample"/[1-5].rtf "$test_folder"/
printf '[results]\nfolder = %s\n' "$box" >"$test_folder/testron.conf"
chmod -R a+rX "$test_folder"
report=$(as $teacher $teachers -- "$check" "$test_folder")
status=$?
((status == 0)) || { echo "$report"; fail "testron-check faults the drop box: status $status"; }
chmod 0777 "$box"
report=$(as $teacher $teachers -- "$check" --json "$test_folder")
status=$?
((status == 1)) || fail "testron-check passes a box open to all: status $status"
[[ $report == *'"kind": "records-open"'* ]] || { echo "$report"; fail "no records-open finding"; }

# Left to root, the box takes the students' records but shows the teacher none.
chmod 3773 "$box"
chown 0:0 "$box"
report=$(as $teacher $teachers -- "$check" --json "$test_folder")
status=$?
((status == 1)) || fail "testron-check passes a box the teacher cannot read: status $status"
[[ $report == *'"kind": "results-folder-not-readable"'* ]] ||
  { echo "$report"; fail "no results-folder-not-readable finding"; }

if ((failures > 0)); then
  echo "drop_box_test: $failures check(s) failed" >&2
  exit 1
fi
echo "drop_box_test: all checks passed"
