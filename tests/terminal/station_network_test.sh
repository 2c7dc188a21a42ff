#!/usr/bin/env bash
# Two computers of one station, each a tavrix in tmux, against a real nats-server with
# JetStream on the loopback: a contact logged on one lands in the other's log file and is a
# dupe there as it is typed; the sent serial numbers of both are one series; the server
# killed and started again on its store: what was logged meanwhile reaches the other, and
# no contact is doubled; a third computer that joins late, with an empty folder, has the
# whole log.
set -uo pipefail

tavrix="$1"
data="$2"
command -v nats-server >/dev/null || { echo "nats-server is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
port=$(( 30000 + $$ % 20000 ))
server_pid=""
trap 'for s in a b c; do tmux -L "tavrix-net-$$-$s-pane1" kill-server 2>/dev/null; done
      [ -n "$server_pid" ] && { kill -9 "$server_pid"; wait "$server_pid"; } 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

start_server() {
  nats-server -js -a 127.0.0.1 -p "$port" -sd "$work/store" >>"$work/nats.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.05
  done
  fail "nats-server did not start"
}

# A computer: its folder and its pane, on a tmux server of its own.
start_computer() {  # name station
  mkdir -p "$work/$1"
  cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/$1/"
  socket="tavrix-net-$$-$1"
  pane_count=0
  new_pane 80 25 "cd $work/$1 && TAVRIX_NETWORK=nats://127.0.0.1:$port TAVRIX_STATION=$2 '$tavrix'; echo PANE-DONE; sleep 600"
  eval "socket_$1=\$socket"
  start_new_station
}
on() { eval "socket=\$socket_$1"; }

contacts() { grep -c '^QSO:' "$work/$1/DL1ABC.LOG" 2>/dev/null || echo 0; }
# Waits until the computer's log file holds the number of contacts.
holds() {  # computer count
  for _ in $(seq 200); do
    [ "$(contacts "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "$1's log holds $(contacts "$1") contacts, not $2"
}
# The sent serial numbers of a log, one a line.
sent_numbers() { awk '/^QSO:/ { print $8 }' "$work/$1/DL1ABC.LOG"; }

start_server
start_computer a RUN
start_computer b MULT

# A contact on the run computer reaches the multiplier computer's log file and is a dupe
# there as it is typed.
on a; send "es1aa 1" C-j
holds a 1; holds b 1
on b; send "es1aa"; expect "DUPE"
send Escape

# Both log: the sent numbers together are one series, no number twice.
for i in 1 2 3; do
  on a; send "la${i}aa 1" C-j
  on b; send "sm${i}bb 1" C-j
done
holds a 7; holds b 7
[ "$(sent_numbers a | sort)" = "$(sent_numbers b | sort)" ] || fail "the two logs differ in their sent numbers"
[ -z "$(sent_numbers a | sort | uniq -d)" ] || fail "a sent number was given twice: $(sent_numbers a | sort | uniq -d)"

# The server killed and started again: the contacts logged meanwhile go out once it is back.
{ kill -9 "$server_pid"; wait "$server_pid"; } 2>/dev/null
on a; send "oh1cc 1" C-j
on b; send "dl2dd 1" C-j
holds a 8; holds b 8
start_server
holds a 9; holds b 9
for c in a b; do
  dupes=$(awk '/^QSO:/ { print $9, $8 }' "$work/$c/DL1ABC.LOG" | sort | uniq -d)
  [ -z "$dupes" ] || fail "$c's log holds a contact twice: $dupes"
done

# A computer that joins late with an empty folder has the whole log; every log holds the
# same contact lines.
start_computer c SPARE
holds c 9
lines() { grep '^QSO:' "$work/$1/DL1ABC.LOG" | sort; }
for c in b c; do
  [ "$(lines "$c")" = "$(lines a)" ] || fail "$c's contacts differ from a's: $(diff <(lines a) <(lines "$c"))"
done

for c in a b c; do on "$c"; quit_logger; done
echo "station network test passed"
