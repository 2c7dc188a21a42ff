#!/usr/bin/env bash
# Esc stops the transmitter while the window is too small to show the screen: AUTO-CQ
# keying a fake serial device on COM1, the window made smaller, a typed callsign refused
# (the calls go on), then Esc: key and PTT idle within half a second and nothing keyed
# after; made larger again, the screen shows nothing of the refused keys.
set -uo pipefail

tavrix="$1"
data="$2"
shim="$3"
work="$(mktemp -d)"
socket="tavrix-small-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

bound_ms=500  # from Esc sent to key and PTT seen idle
edges="$work/edges"
: >"$edges"
mkdir "$work/run"
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
new_pane 80 25 "cd $work/run && LD_PRELOAD='$shim' ASAN_OPTIONS=verify_asan_link_order=0 \
  TAVRIX_FAKE_TTY='$work/ttyS0' TAVRIX_SHIM_LOG='$edges' TAVRIX_SHIM_FLUSH=1 \
  TAVRIX_COM1='$work/ttyS0' '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station Home Enter  # COM1, the first

# lines: DTR (the key, 2) and RTS (PTT, 4) as the edges so far leave them.
lines() {
  awk '{ v = $2 == "set"; if (int($3 / 2) % 2) dtr = v; if (int($3 / 4) % 2) rts = v }
       END { print 2 * dtr + 4 * rts }' "$edges"
}
edge_count() { wc -l <"$edges"; }
sets_after() { tail -n "+$(( $1 + 1 ))" "$edges" | grep -c ' set '; }

# Waits, at most 20 s, until a line is raised after edge $1.
wait_for_keying() {
  for _ in $(seq 400); do
    [ "$(sets_after "$1")" -gt 0 ] && return 0
    sleep 0.05
  done
  fail "$2"
}

send F10
wait_for_keying 0 "F10 keyed nothing on COM1"
tmux -L "$socket" resize-window -t t -x 70 -y 20
expect "needs a terminal of at least 80 x 25"

# A callsign typed now would stop AUTO-CQ: it is refused, and the calls go on.
send q 7 q
from=$(edge_count)
wait_for_keying "$from" "AUTO-CQ stopped keying after keys typed into the small window"

# Esc while a call is keyed.
for _ in $(seq 400); do [ "$(lines)" != 0 ] && break; sleep 0.05; done
[ "$(lines)" != 0 ] || fail "AUTO-CQ never keyed again in the small window"
sent=${EPOCHREALTIME/./}
tmux -L "$socket" send-keys -t t Escape
while [ "$(lines)" != 0 ]; do
  (( (${EPOCHREALTIME/./} - sent) / 1000 <= bound_ms )) ||
    fail "key and PTT were not idle within $bound_ms ms of Esc (lines $(lines))"
  sleep 0.02
done
idle=$(edge_count)
sleep 5  # more than AUTO-CQ's pause between calls (2 s) and a margin
[ "$(sets_after "$idle")" = 0 ] || fail "keyed $(sets_after "$idle") times after Esc"

tmux -L "$socket" resize-window -t t -x 80 -y 25
expect "Band  Time  % of     QSOs:   Points"
screen | grep -q "Q7Q" && fail "keys refused in the small window reached the logger"
quit_logger
echo "small window test passed"
