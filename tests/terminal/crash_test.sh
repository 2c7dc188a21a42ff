#!/usr/bin/env bash
# Kills the real tavrix with SIGKILL while it regenerates a 5000-contact log at start, at
# several moments; every time the log keeps all 5000 contacts, and the next start reads
# them all back.
set -uo pipefail

tavrix="$1"
data="$2"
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

# Starts the logger and answers the set-up so that the regeneration begins.
start_to_regeneration() {
  new_pane 80 25 "cd $work/run && bash -c 'echo \$\$ >../pid; exec \"\$0\"' '$tavrix'; sleep 600"
  start_to_cw_port
}

interrupted=0
for delay in 0 0.005 0.01 0.02 0.04 0.08 0.15 0.3; do
  make_folder
  start_to_regeneration
  keys Enter
  sleep "$delay"
  kill -KILL "$(cat "$work/pid")"
  sleep 0.1
  [ -e "$work/run/DL1ABC.LOG.tmp" ] && interrupted=$((interrupted + 1))
  [ "$(qsos "$work/run/DL1ABC.LOG")" = 5000 ] || fail "after a kill at $delay s the log lost contacts"
  if [ -e "$work/run/DL1ABC.old" ]; then
    [ "$(qsos "$work/run/DL1ABC.old")" = 5000 ] || fail "the .old copy is not whole"
  fi
  # The next start reads every contact back.
  start_to_regeneration
  keys Enter
  expect "Reading log: 5000 QSOs"
done
echo "crash test passed ($interrupted of 8 kills came while the new log was being written)"
