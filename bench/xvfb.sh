# Sourced by the benchmark scripts: a private virtual X server on a free display, so that
# figures taken under it do not depend on, or disturb, any other display. Its process id
# stays in xvfb_pid, so its own CPU time can be read too.

start_xvfb() {
  local ready
  ready=$(mktemp)
  # -displayfd picks a free display and writes its number once the server accepts clients;
  # -noreset keeps it from refusing clients while it resets after its last one left.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$ready" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s $ready ]] && break
    sleep 0.05
  done
  if [[ ! -s $ready ]]; then
    rm -f "$ready"
    echo "no virtual X server came up (is xvfb installed? scripts/install-deps.sh)" >&2
    return 1
  fi
  DISPLAY=:$(head -n 1 "$ready")
  export DISPLAY
  unset QT_QPA_PLATFORM  # the real xcb platform, as users have it
  rm -f "$ready"
}

stop_xvfb() {
  if [[ -n ${xvfb_pid:-} ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}

# CPU seconds (user + system) a process has used so far.
cpu_seconds() {
  local stat
  stat=$(<"/proc/$1/stat")
  # The fields after the command name, which sits in parentheses and may hold spaces:
  # utime and stime are the 12th and 13th of them, in clock ticks.
  awk -v ticks="$(getconf CLK_TCK)" '{ printf "%.3f", ($12 + $13) / ticks }' <<<"${stat##*) }"
}
