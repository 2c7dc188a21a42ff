#!/usr/bin/env bash
# Kills the real tavrix with SIGKILL while it regenerates a 5000-contact log at start, at
# chosen file operations of the rewrite (the program is stopped there first); every time
# the log keeps all 5000 contacts, and the next start reads them all back.
set -uo pipefail

tavrix="$1"
data="$2"
shim="$3"
work="$(mktemp -d)"
socket="tavrix-crash-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"

source "$(dirname "$0")/tmux_helpers.sh"

keys() { tmux -L "$socket" send-keys -t t "$@"; }

# The folder: the shipped data, the settings and a log of 5000 contacts.
make_folder() {
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
  printf 'DL1ABC\r\n21121\r\n5001\r\nT1914025100\r\n' >"$work/run/TAVRIX.INI"
  {
    printf 'START-OF-LOG: 2.0\r\nCONTEST: TAVRIX INTERNATIONAL CONTEST\r\nCALLSIGN: DL1ABC\r\n'
    printf 'CATEGORY: SO-MIX (A)\r\nNAME: Jo\r\nE-MAIL: \r\nADDRESS: Street\r\nADDRESS: \r\n'
    printf 'ADDRESS: \r\nEQUIPMENT: \r\nANTENNAE: \r\nSOAPBOX: \r\n'
    awk 'BEGIN { for (i = 1; i <= 5000; i++)
      printf "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 %-4s   %-12s  599 005    1      \r\n",
             sprintf("%03d", i), sprintf("OH%dA%c%c", i % 10, 65 + int(i / 26) % 26, 65 + i % 26) }'
  } >"$work/run/DL1ABC.LOG"
}

qsos() { grep -c '^QSO:' "$1"; }

# Starts the logger with the stopping shim, to stop at file operation $1 of the rewrite (0:
# never), and answers the set-up so that the regeneration begins.
start_to_regeneration() {
  rm -f "$work/pid" "$work/ops"
  new_pane 80 25 "cd $work/run && TAVRIX_STOP_AT=$1 TAVRIX_OPS_LOG=$work/ops LD_PRELOAD=$shim ASAN_OPTIONS=verify_asan_link_order=0 bash -c 'echo \$\$ >../pid; exec \"\$0\"' '$tavrix'; echo PANE-DONE; sleep 600"
  start_to_cw_port
  keys Enter
}

state_of() { awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null; }

# A run that is not stopped: how many file operations the rewrite makes.
make_folder
start_to_regeneration 0
expect "Reading log: 5000 QSOs"
last=-1
for _ in $(seq 40); do  # until no operation came for half a second
  total=$(wc -l <"$work/ops" 2>/dev/null || echo 0)
  [ "$total" = "$last" ] && ! ls "$work/run/"*.tmp >/dev/null 2>&1 && break
  last=$total; sleep 0.5
done
[ "$total" -ge 6 ] || fail "the rewrite made only $total file operations"
kill -KILL "$(cat "$work/pid")"

# A kill before each operation but the writes (before every opening, sync, close, rename),
# and before one write in the middle of each new version; each lands inside the rewrite,
# since the program is stopped there before it is killed.
points=$( (awk '$2 != "write" { print $1 }' "$work/ops"
           awk '$2 == "write" && prev != "write" { first = $1 } $2 != "write" && prev == "write" { print int((first + $1) / 2) } { prev = $2 }' "$work/ops") | sort -nu)
kills=0
while_tmp=0
for point in $points; do
  make_folder
  start_to_regeneration "$point"
  for _ in $(seq 400); do
    [ -s "$work/pid" ] && [ "$(state_of "$(cat "$work/pid")")" = T ] && break
    sleep 0.05
  done
  pid="$(cat "$work/pid")"
  [ "$(state_of "$pid")" = T ] || fail "the program never came to file operation $point of the rewrite"
  operation="$(sed -n "${point}p" "$work/ops")"
  kill -KILL "$pid"
  for _ in $(seq 200); do [ -e "/proc/$pid" ] || break; sleep 0.02; done
  [ -e "/proc/$pid" ] && fail "the program did not end after the kill"
  kills=$((kills + 1))
  ls "$work/run/"*.tmp >/dev/null 2>&1 && while_tmp=$((while_tmp + 1))
  [ "$(qsos "$work/run/DL1ABC.LOG")" = 5000 ] || fail "after a kill at '$operation' the log lost contacts"
  if [ -e "$work/run/DL1ABC.old" ]; then
    [ "$(qsos "$work/run/DL1ABC.old")" = 5000 ] || fail "after a kill at '$operation' the .old copy is not whole"
  fi
  # The next start reads every contact back.
  start_to_regeneration 0
  expect "Reading log: 5000 QSOs"
done
[ "$kills" -ge 5 ] || fail "only $kills kills landed inside the rewrite"
[ "$while_tmp" -ge 1 ] || fail "no kill came while a new version was being written"
echo "crash test passed ($kills kills inside the rewrite of $total file operations, $while_tmp while a new version was being written)"
