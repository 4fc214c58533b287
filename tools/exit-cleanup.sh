# shellcheck shell=bash
# Sourced by the README's two commands and the snapshot script, so that they
# leave nothing running when they end: done, failed, or ended by SIGINT
# (Ctrl-C), SIGTERM or SIGHUP. At exit it ends
#   - the step that runs (nimbo_step), with every process under it;
#   - the Wine processes and the X servers of the Wine slots registered with
#     nimbo_wine_end_at_exit (wineserver -k, a bounded wait, then SIGKILL);
# then calls the script's own exit functions (nimbo_at_exit). A signal then
# ends the script as it would have without the trap.
#
#   . tools/exit-cleanup.sh
#   nimbo_wine_end_at_exit build/win32/wine-env.sh 0
#   nimbo_step cmake --build --preset win32

. "$(dirname "${BASH_SOURCE[0]}")/../tests/wine/wine-procs.sh"

nimbo_step_pid=""
nimbo_exit_slots=()
nimbo_exit_hooks=()
nimbo_cleaned=0

# nimbo_at_exit <function>: a function of the script's own to call at exit,
# after its processes have been ended (in the order given). The script sets
# no EXIT trap of its own.
nimbo_at_exit() {
  nimbo_exit_hooks+=("$1")
}

# nimbo_step <command> [args...]: runs a program or a shell function as a child
# that takes SIGINT and SIGQUIT as a foreground command does, and waits for it;
# its status. Bash waits for a foreground command to end before it runs a
# trap, so a SIGTERM to this script alone would wait for the whole step; here
# the wait ends at once and the exit ends the step.
nimbo_step() {
  (
    trap - INT QUIT
    "$@"
  ) <&0 &
  nimbo_step_pid=$!
  local status=0
  wait "$nimbo_step_pid" || status=$?
  nimbo_step_pid=""
  return "$status"
}

# nimbo_wine_slot_runs <wine-env.sh> <slot>: whether a Wine process of the
# slot's prefix, or the X server wine-start.sh started for it, runs.
nimbo_wine_slot_runs() {
  (
    . "$1" && nimbo_wine_slot "$2" || exit 1
    [ -n "$(nimbo_wine_pids "$WINEPREFIX")" ] || nimbo_xvfb_pid "$WINEPREFIX" "$NIMBO_XVFB_DISPLAY" >/dev/null
  )
}

# nimbo_wine_end_at_exit <wine-env.sh> [slot...]: the script is about to run
# Wine in these slots of a build folder (every slot by default); at exit, end
# what runs in each of them that ran nothing now. A slot already in use (the
# developer's own session) is left as it is.
nimbo_wine_end_at_exit() {
  local env_file="$1" slot slots
  shift
  slots="${*:-$(. "$env_file" && echo "$NIMBO_WINE_SLOT_LIST")}"
  for slot in $slots; do
    nimbo_wine_slot_runs "$env_file" "$slot" || nimbo_exit_slots+=("$env_file $slot")
  done
  return 0
}

# nimbo_wine_end_registered [<wine-env.sh>]: ends now what runs in the
# registered slots (of one build folder, or of all).
nimbo_wine_end_registered() {
  local entry status=0
  for entry in "${nimbo_exit_slots[@]}"; do
    [ -z "${1:-}" ] || [ "${entry% *}" = "$1" ] || continue
    nimbo_end_wine_env "${entry% *}" "${entry##* }" || status=1
  done
  return "$status"
}

# nimbo_process_tree <pid>: the process and all its descendants, one PID a line.
nimbo_process_tree() {
  ps -e -o pid= -o ppid= | awk -v root="$1" '
    { pid[NR] = $1; parent[NR] = $2 }
    END {
      tree[root] = 1
      do {
        grown = 0
        for (i = 1; i <= NR; i++)
          if (!(pid[i] in tree) && (parent[i] in tree)) { tree[pid[i]] = 1; grown = 1 }
      } while (grown)
      for (p in tree) print p
    }'
}

nimbo_cleanup() {
  set +e
  [ "$nimbo_cleaned" = 0 ] || return 0
  nimbo_cleaned=1
  local tree=() pid
  if [ -n "$nimbo_step_pid" ]; then
    mapfile -t tree < <(nimbo_process_tree "$nimbo_step_pid")
    kill -TERM "${tree[@]}" 2>/dev/null
  fi
  nimbo_wine_end_registered
  if [ "${#tree[@]}" -gt 0 ] && ! nimbo_wait_gone 50 "${tree[@]}"; then
    for pid in "${tree[@]}"; do
      nimbo_alive "$pid" && kill -KILL "$pid" 2>/dev/null
    done
    nimbo_wait_gone 20 "${tree[@]}"
    # A Wine program the step started while it was being ended.
    nimbo_wine_end_registered
  fi
  local hook
  for hook in "${nimbo_exit_hooks[@]}"; do "$hook"; done
  return 0
}

nimbo_on_signal() {
  set +e
  # A second Ctrl-C does not cut the cleanup short.
  trap '' INT TERM HUP
  nimbo_cleanup
  trap - "$1" EXIT
  kill -s "$1" "$$"
  exit "$2"
}

trap nimbo_cleanup EXIT
trap 'nimbo_on_signal INT 130' INT
trap 'nimbo_on_signal TERM 143' TERM
trap 'nimbo_on_signal HUP 129' HUP
