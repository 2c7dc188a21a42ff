#!/usr/bin/env bash
# tavrix keying through keyers that time the Morse themselves: a WinKeyer stand-in on a
# pseudo-terminal (messages, a speed mark, Esc, its busy status holding the queue) and the
# real cwdaemon keying a fake serial device (the keyed lines decode to the message; Esc
# stops it; a daemon that is gone gives the notice of a port that cannot be used).
set -uo pipefail

tavrix="$1"
data="$2"
standin="$3"
shim="$4"
work="$(mktemp -d)"
socket="tavrix-keyers-$$"
pids=()
trap 'tmux -L "$socket" kill-server 2>/dev/null; for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

# A run folder whose F9 has a speed mark: "DE" at the set speed, "TU" four steps faster.
fresh_folder() {
  rm -rf "$work/run"; mkdir "$work/run"
  cp "$data/DXCC.lst" "$data/STNS.LST" "$work/run/"
  sed 's/^F9: .*/F9:  DE +TU/' "$data/Texts.lst" >"$work/run/Texts.lst"
}

# The logger for DL1ABC keying through COM1, named by the device string, at 32 WpM.
start_logger() {
  new_pane 80 25 "cd $work/run && TAVRIX_COM1='$1' '$tavrix'; echo PANE-DONE; sleep 600"
  start_new_station Home Enter  # COM1, the first
  for wpm in 24 26 28 30 32; do press M-F10 "$wpm WpM"; done
}

# Waits until the file has a line matching the pattern (grep -E), at most 20 s.
wait_for_line() {
  for _ in $(seq 400); do
    grep -qE -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "$1 never had a line like: $2"
}

# --- WinKeyer stand-in, keying at a third of the set speed -------------------------------
# It is slower than the logger's own clock, so every message ends only when the keyer's
# status says it is no longer busy.
wk="$work/wk.log"
"$standin" "$work/winkeyer" "$wk" 300 &
pids+=($!)
for _ in $(seq 100); do [ -L "$work/winkeyer" ] && break; sleep 0.05; done
fresh_folder
start_logger "winkeyer:$work/winkeyer"
grep -qx OPEN "$wk" || fail "the logger did not open the WinKeyer's host mode"

# keyed: the characters keyed since line $1 of the log, word spaces as blanks.
keyed() { tail -n "+$1" "$wk" | sed -n 's/^KEY \(.*\) [0-9]*$/\1/p' | tr -d '\n'; }
mark() { echo $(( $(wc -l <"$wk") + 1 )); }  # the next line of the log

# F4: the message as its text, with the PTT lead, at the speed shown.
from=$(mark)
send F4
for _ in $(seq 300); do tail -n "+$from" "$wk" | grep -qx IDLE && break; sleep 0.05; done
[ "$(keyed "$from")" = "DE DL1ABC" ] || fail "F4 keyed '$(keyed "$from")'"
tail -n "+$from" "$wk" | grep -qx "SPEED 32" || fail "the speed was not set to 32 WpM"
grep -qx "PTT 3 0" "$wk" || fail "the PTT lead of 25 ms (the default) was not set: $(grep PTT "$wk")"

# The speed mark: "DE" at 32 WpM, "TU" at 40 WpM.
from=$(mark)
send F9
for _ in $(seq 300); do [ "$(keyed "$from")" = "DE TU" ] && tail -n "+$from" "$wk" | grep -qx IDLE && break; sleep 0.05; done
[ "$(keyed "$from")" = "DE TU" ] || fail "F9 keyed '$(keyed "$from")'"
[ "$(tail -n "+$from" "$wk" | grep -c '^KEY [DE] 32$')" = 2 ] || fail "DE was not keyed at 32 WpM"
[ "$(tail -n "+$from" "$wk" | grep -c '^KEY [TU] 40$')" = 2 ] || fail "TU was not keyed at 40 WpM"

# Busy holds the queue: F6 typed during F3 reaches the keyer only once F3 is keyed out.
from=$(mark)
send F3
wait_for_line "$wk" "^KEY T"
send F6
for _ in $(seq 300); do [ "$(tail -n "+$from" "$wk" | grep -c IDLE)" -ge 2 ] && break; sleep 0.05; done
[ "$(keyed "$from")" = "TUCL?" ] || fail "F3 and the queued F6 keyed '$(keyed "$from")'"
first_c=$(tail -n "+$from" "$wk" | grep -n '^TEXT C' | head -1 | cut -d: -f1)
idle_after_u=$(tail -n "+$from" "$wk" | grep -n '^IDLE' | head -1 | cut -d: -f1)
[ "$first_c" -gt "$idle_after_u" ] || fail "F6 was handed over while the keyer was still busy with F3"

# Esc: the keyer's buffer is cleared at once and nothing more is keyed.
from=$(mark)
send F1
for _ in $(seq 200); do [ "$(keyed "$from" | wc -c)" -ge 3 ] && break; sleep 0.05; done
send Escape
wait_for_line "$wk" "^CLEAR"
sleep 1
after_clear=$(tail -n "+$from" "$wk" | sed -n '/^CLEAR/,$p' | grep -c '^KEY')
[ "$after_clear" = 0 ] || fail "$after_clear characters were keyed after the buffer was cleared"
sent="$(keyed "$from")"
[ -n "$sent" ] && [[ "CQ TEST DL1ABC DL1ABC TEST" == "$sent"* ]] && [ "$sent" != "CQ TEST DL1ABC DL1ABC TEST" ] ||
  fail "Esc during F1 left '$sent' keyed"
expect "32 WpM"
quit_logger
for _ in $(seq 40); do grep -qx CLOSE "$wk" && break; sleep 0.05; done
grep -qx CLOSE "$wk" || fail "the WinKeyer's host mode was not closed at the end"

# A WinKeyer that is not there: the notice of a port that cannot be used (the notices of
# the run are repeated when the logger ends), and the messages go on with timing only.
fresh_folder
start_logger "winkeyer:$work/nothing"
send F3
sleep 1
quit_logger
expect "Keying port COM1 (winkeyer:$work/nothing): No such file or directo"

# --- cwdaemon on a fake serial device ------------------------------------------------------
if ! command -v cwdaemon >/dev/null && [ ! -x /usr/sbin/cwdaemon ]; then
  echo "cwdaemon is not installed: its part is skipped"; exit 77
fi
cwdaemon_bin=$(command -v cwdaemon || echo /usr/sbin/cwdaemon)
port=$(( 20000 + ($$ + 7) % 20000 ))
edges="$work/edges"
: >"$edges"
LD_PRELOAD="$shim" TAVRIX_FAKE_TTY=/dev/ttyS7 TAVRIX_SHIM_LOG="$edges" TAVRIX_SHIM_FLUSH=1 \
  "$cwdaemon_bin" -n -x n -d ttyS7 -p "$port" >"$work/cwdaemon.out" 2>&1 &
cwdaemon_pid=$!
pids+=($cwdaemon_pid)
sleep 0.5

# decoded: the DTR edges from line $1 on as text, at 32 WpM (a unit of 37.5 ms).
decoded() {
  tail -n "+$1" "$edges" | awk -v unit=0.0375 '
    function letter(p) { return (p in code) ? code[p] : "#" }
    BEGIN {
      split("A .- B -... C -.-. D -.. E . F ..-. G --. H .... I .. J .--- K -.- L .-.. M -- " \
            "N -. O --- P .--. Q --.- R .-. S ... T - U ..- V ...- W .-- X -..- Y -.-- Z --.. " \
            "0 ----- 1 .---- 2 ..--- 3 ...-- 4 ....- 5 ..... 6 -.... 7 --... 8 ---.. 9 ----. " \
            "/ -..-. ? ..--..", t, " ")
      for (i = 1; i < length(t); i += 2) code[t[i + 1]] = t[i]
    }
    int($3 / 2) % 2 != 1 { next }  # DTR is the key
    $2 == "set" {
      if (up != "" && $1 - up >= 2 * unit) { text = text letter(p); p = "" }
      if (up != "" && $1 - up >= 5 * unit) text = text " "
      down = $1
    }
    $2 == "clear" && down != "" { p = p (($1 - down) >= 2 * unit ? "-" : "."); up = $1; down = "" }
    END { if (p != "") text = text letter(p); printf "%s", text }'
}
settled() {  # waits for the first edge from line $1 on, then until none came for a second
  for _ in $(seq 100); do [ "$(wc -l <"$edges")" -ge "$1" ] && break; sleep 0.05; done
  local n=-1
  for _ in $(seq 60); do
    [ "$(wc -l <"$edges")" = "$n" ] && return 0
    n=$(wc -l <"$edges"); sleep 1
  done
}

fresh_folder
start_logger "cwdaemon:127.0.0.1:$port"
from=$(( $(wc -l <"$edges") + 1 ))
send F4
settled "$from"
[ "$(decoded "$from")" = "DE DL1ABC" ] || fail "cwdaemon keyed '$(decoded "$from")' for F4"

from=$(( $(wc -l <"$edges") + 1 ))
send F1
for _ in $(seq 100); do [ "$(tail -n "+$from" "$edges" | wc -l)" -ge 8 ] && break; sleep 0.05; done
send Escape
settled "$from"
sent="$(decoded "$from")"
[ -n "$sent" ] && [[ "CQ TEST DL1ABC DL1ABC TEST" == "$sent"* ]] && [ ${#sent} -lt 12 ] ||
  fail "Esc during F1 left cwdaemon keying '$sent'"

# cwdaemon ends: the next message gives the notice, and CW goes on without it.
kill "$cwdaemon_pid"; wait "$cwdaemon_pid" 2>/dev/null
send F3
expect "Keying port COM1 (cwdaemon:127.0.0.1:$port): Connection refused"
send F3
sleep 1
quit_logger
echo "keyer test passed"
