#!/usr/bin/env bash
# tavrix against Hamlib's own rigctld with its dummy rig: the entry line's band and mode
# follow the radio as rigctl changes it, a contact logs the radio's frequency, a band key
# tunes the radio, and a radio that stops answering gives a notice and is found again.
set -uo pipefail

tavrix="$1"
data="$2"
command -v rigctld >/dev/null || { echo "rigctld is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
socket="tavrix-rig-$$"
port=$(( 20000 + $$ % 20000 ))
rigctld_pid=""
trap 'tmux -L "$socket" kill-server 2>/dev/null; [ -n "$rigctld_pid" ] && kill $rigctld_pid 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

start_rigctld() {
  rigctld -m 1 -T 127.0.0.1 -t "$port" -vvvvv >>"$work/rigctld.log" 2>&1 &
  rigctld_pid=$!
  for _ in $(seq 50); do rigctl -m 2 -r "127.0.0.1:$port" f >/dev/null 2>&1 && return; sleep 0.1; done
  fail "rigctld did not start"
}
rig() { rigctl -m 2 -r "127.0.0.1:$port" "$@"; }
logged() { grep '^QSO:' "$work/run/DL1ABC.LOG" | sed -n "$1p"; }
wait_logged() {  # line number, expected start of the line after "QSO: "
  for _ in $(seq 100); do
    [[ "$(logged "$1")" == "QSO: $2"* ]] && return 0
    sleep 0.05
  done
  fail "QSO line $1 is '$(logged "$1")', not 'QSO: $2...'"
}

start_rigctld
rig F 7025000 M CW 500

mkdir "$work/run"
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
new_pane 80 25 "cd $work/run && TAVRIX_RIG='model=2 port=127.0.0.1:$port' '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station

# The radio's band and frequency: 7025 kHz CW.
sleep 0.5
send "es1aa 1" C-j
wait_logged 1 " 7025 CW"

# The radio moves to 14.200 MHz USB: the entry line follows, the contact is phone.
rig F 14200000 M USB 2400
sleep 0.6
send "ly2aa 2" C-j
wait_logged 2 "14200 PH"

# A band key tunes the radio to the band's SSB start.
send M-b
for _ in $(seq 50); do [ "$(rig f)" = 21150000 ] && break; sleep 0.1; done
[ "$(rig f)" = 21150000 ] || fail "the band key left the radio on $(rig f) Hz"

# The radio stops answering: a notice, and the band edge is logged.
kill "$rigctld_pid"; wait "$rigctld_pid" 2>/dev/null
expect "The radio does not answer"
send "oh2bh 3" C-j
wait_logged 3 "21000 PH"

# It comes back: its frequency is logged again.
start_rigctld
rig F 21030000 M CW 500
sleep 2
send "dl2aa 4" C-j
wait_logged 4 "21030 CW"

quit_logger

# Started again with a setting that names no radio: a notice says so, and the log is read
# and written anew with its frequencies.
before="$(grep '^QSO:' "$work/run/DL1ABC.LOG")"
new_pane 80 25 "cd $work/run && TAVRIX_RIG=model=abc '$tavrix'; echo PANE-DONE; sleep 600"
start_previous_station
expect "TAVRIX_RIG needs model=N and name=value settings"
quit_logger
[ -e "$work/run/DL1ABC.old" ] || fail "the log was not written anew"
[ "$(grep '^QSO:' "$work/run/DL1ABC.LOG")" = "$before" ] || fail "the frequencies changed: $(grep '^QSO:' "$work/run/DL1ABC.LOG")"
# The radio's own keyer (COM1 named "rig"): F3 goes to the radio as send_morse text, at the
# speed shown.
new_pane 80 25 "cd $work/run && TAVRIX_RIG='model=2 port=127.0.0.1:$port' TAVRIX_COM1=rig '$tavrix'; echo PANE-DONE; sleep 600"
start_to_cw_port
send Home Enter
expect "CW Port:  COM1"
send Enter
expect "Do you need checking CW speed?"
send n
expect "Band  Time  % of     QSOs:   Points"
: >"$work/rigctld.log"
send F3
morse() { sed -n "s/.*rigctl(d): b 'currVFO' ' \?\(.*\)' '' ''.*/\1/p" "$work/rigctld.log" | tr -d '\n'; }
for _ in $(seq 60); do [ "$(morse)" = "TU" ] && break; sleep 0.1; done
[ "$(morse)" = "TU" ] || fail "the radio was sent '$(morse)' for F3"
grep -q "KEYSPD 22" "$work/rigctld.log" || fail "the radio's keyer speed was not set to 22 WpM"
sleep 2  # the message's time passes before Alt+X is taken
quit_logger
echo "rig test passed"
