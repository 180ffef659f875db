# What every end-to-end script sources: a scratch folder for the run, the program's process
# killed and the folder removed however the script ends, a failure that says why, and the
# visible window of a given title.
work=$(mktemp -d)
pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  chmod -R u+rwx "$work" 2>/dev/null || true  # a test may have closed a folder to the user
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
