# shellcheck shell=bash
# Sourced by the Wine scripts and the README's two commands: finds and ends
# the processes of a build folder's Wine prefixes and X displays.
#
# A Wine process (wineserver, a Wine loader and the Windows program it runs,
# the services Wine starts) is told by its program and by the prefix its
# environment names; an X server, by the PID file that wine-start.sh writes
# beside the prefix when it starts one. Nothing else is touched: the prefixes
# of other build folders, another user's Wine and the developer's own Wine
# and X servers stay.

# nimbo_alive <pid>: whether the process runs (a zombie does not).
nimbo_alive() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat="${stat##*) }"
  [ "${stat%% *}" != Z ]
}

# nimbo_wait_gone <tenths> <pid>...: waits until none of the processes runs,
# for at most <tenths> tenths of a second; 0 when none runs.
nimbo_wait_gone() {
  local tenths="$1" pid running
  shift
  while :; do
    running=0
    for pid; do
      if nimbo_alive "$pid"; then running=1; break; fi
    done
    [ "$running" = 0 ] && return 0
    [ "$tenths" -gt 0 ] || return 1
    sleep 0.1
    tenths=$((tenths - 1))
  done
}

# nimbo_wine_pids <prefix>: the Wine processes whose environment names the
# prefix, one PID a line.
nimbo_wine_pids() {
  local file pid exe
  # grep runs without the variable, so that it never finds itself.
  while IFS= read -r file; do
    pid="${file#/proc/}"
    pid="${pid%/environ}"
    exe="$(readlink "/proc/$pid/exe" 2>/dev/null)" || continue
    case "${exe##*/}" in
      wine*) nimbo_alive "$pid" && echo "$pid" ;;
    esac
  done < <(env -u WINEPREFIX grep -lzFx -e "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null)
  return 0
}

# nimbo_command_line <pid>: the process's arguments, separated by spaces
# (a Windows program's, without the spaces Wine pads them with).
nimbo_command_line() {
  local args=() line
  { mapfile -d '' -t args <"/proc/$1/cmdline"; } 2>/dev/null || return 1
  line="${args[*]}"
  echo "${line%"${line##*[! ]}"}"
}

# nimbo_is_xvfb <pid> <display number>: whether the process is an Xvfb
# serving that display.
nimbo_is_xvfb() {
  local args=()
  { mapfile -d '' -t args <"/proc/$1/cmdline"; } 2>/dev/null || return 1
  [ "${#args[@]}" -ge 2 ] && [ "${args[0]##*/}" = Xvfb ] && [ "${args[1]}" = ":$2" ] && nimbo_alive "$1"
}

# nimbo_x_lock_pid <display number>: the PID an X server of that display
# wrote into its lock file, when that process runs.
nimbo_x_lock_pid() {
  local pid
  { read -r pid <"/tmp/.X$1-lock"; } 2>/dev/null || return 1
  [[ "$pid" =~ ^[0-9]+$ ]] && nimbo_alive "$pid" && echo "$pid"
}

# The PID file of the X server that wine-start.sh started for a prefix.
nimbo_xvfb_pid_file() {
  echo "$1.xvfb.pid"
}

# nimbo_xvfb_pid <prefix> <display number>: the X server wine-start.sh
# started for the prefix, when it still serves that display.
nimbo_xvfb_pid() {
  local pid
  { read -r pid <"$(nimbo_xvfb_pid_file "$1")"; } 2>/dev/null || return 1
  [[ "$pid" =~ ^[0-9]+$ ]] && nimbo_is_xvfb "$pid" "$2" && echo "$pid"
}

# nimbo_end_wine <prefix>: ends every Wine process of the prefix. wineserver
# -k ends the server and its clients; what is left after a bounded wait gets
# SIGKILL (some of Wine's services ignore SIGTERM). 0 when none is left.
nimbo_end_wine() {
  local prefix="$1" pids
  [ -n "$(nimbo_wine_pids "$prefix")" ] || return 0
  WINEPREFIX="$prefix" timeout 20 wineserver -k </dev/null >/dev/null 2>&1 || true
  pids=$(nimbo_wine_pids "$prefix")
  # shellcheck disable=SC2086
  [ -z "$pids" ] || nimbo_wait_gone 30 $pids || kill -KILL $pids 2>/dev/null
  # Again for a process that was starting meanwhile.
  for _ in 1 2 3; do
    pids=$(nimbo_wine_pids "$prefix")
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null
    # shellcheck disable=SC2086
    nimbo_wait_gone 20 $pids
  done
  [ -z "$(nimbo_wine_pids "$prefix")" ]
}

# nimbo_end_xvfb <prefix> <display number>: ends the X server wine-start.sh
# started for the prefix (SIGTERM, a bounded wait, then SIGKILL) and removes
# its PID file. 0 when it no longer runs.
nimbo_end_xvfb() {
  local prefix="$1" display="$2" pid
  if pid=$(nimbo_xvfb_pid "$prefix" "$display"); then
    kill -TERM "$pid" 2>/dev/null
    if ! nimbo_wait_gone 30 "$pid"; then
      kill -KILL "$pid" 2>/dev/null
      nimbo_wait_gone 20 "$pid" || return 1
    fi
    # A killed server leaves its lock file and socket; the next one on this
    # display would refuse to start while the process lingers as a zombie.
    local lock
    if { read -r lock <"/tmp/.X$display-lock"; } 2>/dev/null && [ "$lock" = "$pid" ]; then
      rm -f "/tmp/.X$display-lock" "/tmp/.X11-unix/X$display"
    fi
  fi
  rm -f "$(nimbo_xvfb_pid_file "$prefix")"
}

# nimbo_wine_env_procs <wine-env.sh> [slot...]: the Wine processes of the
# build folder's prefixes and the Xvfb servers of its displays, whoever
# started them, one "<pid> <command line>" a line (all slots by default).
nimbo_wine_env_procs() {
  (
    . "$1" || exit 1
    shift
    for slot in ${*:-$NIMBO_WINE_SLOT_LIST}; do
      nimbo_wine_slot "$slot" || continue
      for pid in $(nimbo_wine_pids "$WINEPREFIX"); do
        echo "$pid $(nimbo_command_line "$pid")"
      done
      for pid in $(pgrep -x Xvfb); do
        nimbo_is_xvfb "$pid" "$NIMBO_XVFB_DISPLAY" && echo "$pid $(nimbo_command_line "$pid")"
      done
    done
    exit 0
  )
}

# nimbo_end_wine_env <wine-env.sh> [slot...]: ends the Wine processes of the
# build folder's prefixes and the X servers wine-start.sh started for them
# (all slots by default, side by side). 0 when nothing of them is left.
nimbo_end_wine_env() {
  (
    . "$1" || exit 1
    shift
    pids=()
    for slot in ${*:-$NIMBO_WINE_SLOT_LIST}; do
      (
        nimbo_wine_slot "$slot" || exit 1
        status=0
        nimbo_end_wine "$WINEPREFIX" || status=1
        nimbo_end_xvfb "$WINEPREFIX" "$NIMBO_XVFB_DISPLAY" || status=1
        exit $status
      ) &
      pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    exit $status
  )
}

# The slots of wine_exit_cleanup_test (exit-cleanup-test.sh), beside the
# build folder's: slot 0 is the build's first prefix (the one it copies),
# slot 1 the test's own; a wineserver runs in a third prefix beside them,
# and an X server of the test's (PID file foreign.xvfb.pid) on slot 1's
# display.
nimbo_wine_exit_test_env() {
  echo "$(cd "$(dirname "$1")" && pwd)/wine-exit-test/wine-env.sh"
}

# nimbo_wine_exit_test_procs <wine-env.sh>: the processes that an ended
# wine_exit_cleanup_test of that build folder left running, as
# nimbo_wine_env_procs lists them.
nimbo_wine_exit_test_procs() {
  local env_file pid
  env_file="$(nimbo_wine_exit_test_env "$1")"
  [ -f "$env_file" ] || return 0
  nimbo_wine_env_procs "$env_file" 1
  for pid in $(nimbo_wine_pids "$(dirname "$env_file")/bystander"); do
    echo "$pid $(nimbo_command_line "$pid")"
  done
}

# nimbo_end_wine_exit_test <wine-env.sh>: ends them.
nimbo_end_wine_exit_test() {
  local env_file status=0
  env_file="$(nimbo_wine_exit_test_env "$1")"
  [ -f "$env_file" ] || return 0
  nimbo_end_wine_env "$env_file" 1 || status=1
  nimbo_end_wine "$(dirname "$env_file")/bystander" || status=1
  (
    . "$env_file" && nimbo_wine_slot 1 &&
      nimbo_end_xvfb "$(dirname "$env_file")/foreign" "$NIMBO_XVFB_DISPLAY"
  ) || status=1
  return $status
}
