#!/usr/bin/env bash
# The real start of the release tavrix in a tmux pane, in a folder with the shipped data
# files and a previous log of 5000 contacts (as bench/contest_folder.h makes it), each
# figure beside a reference measured in the same run:
#   start_cpu   CPU of the whole start until the operating screen is up (every thread's
#               time on the CPU from /proc/PID/task/*/schedstat), against reading and
#               writing the same lines (cp and cat of the log); goal: at most 3 times that.
#               Both are the medians of five, taken in turns, each start in a fresh copy
#               of the folder: a single reference varied by half from run to run
#   peak_rss    VmHWM once the operating screen is up, against cat's reading the log;
#               goal: 7 MB
#   idle_wakeups context switches of all the process's threads per second over 10 s on
#               the operating screen, against sleep's; goal: 5
#   radio_idle  CPU over 10 s idle while a radio (rigctld's dummy) is read, against
#               rigctld's own CPU in the same time; goal: no more
# Each line: figure value reference goal PASS/FAIL. Usage: bench/start_bench.sh [tavrix]
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tavrix="${1:-$root/build/release/logger/tavrix}"
[ -x "$tavrix" ] || { echo "no tavrix at $tavrix: build it with scripts/build.sh release" >&2; exit 2; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 2; }
work="$(mktemp -d)"
socket="tavrix-start-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$root/tests/terminal/tmux_helpers.sh"

# The folder: data files, the set-up of the previous run, and its log.
mkdir "$work/folder"
cp "$root/data/DXCC.lst" "$root/data/STNS.LST" "$root/data/Texts.lst" "$work/folder/"
printf 'DL1ABC\r\n21111\r\n\r\nT1914025100\r\n' >"$work/folder/TAVRIX.INI"
awk 'BEGIN {
  printf "START-OF-LOG: 2.0\r\nCALLSIGN: DL1ABC\r\nCATEGORY: SO-MIX (A)\r\nNAME: Jo\r\nADDRESS: Street\r\n"
  split("OH DL LY SM K JA ES YL UA G", prefix, " ")  # by the number modulo 10, from 0
  for (i = 1; i <= 5000; ++i) {
    n = i <= 2000 && i % 40 == 0 ? i - 20 : i  # every 40th of the first 2000 again
    call = prefix[n % 10 + 1] (n % 9 + 1) "A" sprintf("%c", 65 + n % 26) n
    printf "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 %-4d   %-12s  599 005    1      \r\n", i % 10000, call
  }
}' >"$work/folder/DL1ABC.LOG"
lines=$(grep -c '^QSO:' "$work/folder/DL1ABC.LOG")
[ "$lines" = 5000 ] || { echo "the log holds $lines contacts, not 5000" >&2; exit 1; }

# The CPU time of every thread, in nanoseconds from the scheduler's own count (schedstat),
# not in the 10 ms ticks of /proc/PID/stat.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%.1f", n / 1e6 }'; }

# The start: in a fresh copy of the folder, the set-up as TAVRIX.INI has it, the log read
# back, the operating screen. The logger is started without a shell before it, whose start
# would count as its own. Leaves pid, start_cpu and peak_kb.
start_logger() {  # [VARIABLE=value...]
  rm -rf "$work/run"
  cp -r "$work/folder" "$work/run"
  new_pane 80 25 env -C "$work/run" "$@" "$tavrix"
  pid=$(tmux -L "$socket" display -p -t t '#{pane_pid}')
  start_previous_station
  expect "Band  Time  % of     QSOs:   Points"
  expect "5000"  # the contacts read, in the statistics
  start_cpu=$(cpu_ms "$pid")
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
}
quit_or_kill() {
  tmux -L "$socket" send-keys -t t M-x; sleep 0.3; tmux -L "$socket" send-keys -t t y; sleep 0.3
}

# Reading and writing the same lines (ten times, for the clock's grain), in ms each.
TIMEFORMAT='%3U %3S'
copy_cpu() {
  { time (for _ in 1 2 3 4 5 6 7 8 9 10; do
            cp "$work/folder/DL1ABC.LOG" "$work/copy.log"; cat "$work/folder/DL1ABC.LOG" >/dev/null
          done) ; } 2>&1 | awk '{ print ($1 + $2) * 1000 / 10 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

starts=() copies=()
for round in 1 2 3 4 5; do
  start_logger
  starts+=("$start_cpu")
  copies+=("$(copy_cpu)")
  [ "$round" = 5 ] || quit_or_kill
done
start_cpu=$(printf '%s\n' "${starts[@]}" | median)
ref_cpu=$(printf '%s\n' "${copies[@]}" | median)

# Context switches of every thread of a process.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
sleep 1  # the screen settles
sleep 10.5 &
sleeper=$!
before=$(switches "$pid")
sleeper_before=$(switches "$sleeper")
sleep 10
after=$(switches "$pid")
sleeper_after=$(switches "$sleeper")
wait "$sleeper"

# The reference of the peak memory: cat's reading the log.
ref_kb=$( { /usr/bin/time -f '%M' cat "$work/folder/DL1ABC.LOG" >/dev/null; } 2>&1 | tail -1)
quit_or_kill

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print v <= g ? "PASS" : "FAIL" }'; }
report() {  # figure value reference goal
  printf '%-13s %-12s %-22s %-16s %s\n' "$1" "$2" "$3" "$4" "$(verdict "$5" "$6")"
}
ratio=$(awk -v a="$start_cpu" -v b="$ref_cpu" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 1e9) }')
report start_cpu "${start_cpu}ms" "cp+cat:${ref_cpu}ms" "<=3x(${ratio}x)" "$ratio" 3
mb() { awk -v k="$1" 'BEGIN { printf "%.1fMB", k / 1024 }'; }
report peak_rss "$(mb "$peak_kb")" "cat:$(mb "$ref_kb")" "<=7MB" "$peak_kb" $((7 * 1024))
rate=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.1f", (b - a) / 10 }')
sleeper_rate=$(awk -v a="$sleeper_before" -v b="$sleeper_after" 'BEGIN { printf "%.1f", (b - a) / 10 }')
report idle_wakeups "${rate}/s" "sleep:${sleeper_rate}/s" "<=5/s" "$rate" 5

# With a radio: Hamlib's rigctld and its dummy rig, read by the logger while it idles for
# 10 s; the logger's CPU against rigctld's own in the same time (goal: no more).
if command -v rigctld >/dev/null; then
  port=$(( 20000 + $$ % 20000 ))
  rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
  rigctld_pid=$!
  for _ in $(seq 50); do rigctl -m 2 -r "127.0.0.1:$port" f >/dev/null 2>&1 && break; sleep 0.1; done
  start_logger TAVRIX_RIG="model=2 port=127.0.0.1:$port"
  sleep 2  # the radio found and read
  logger_before=$(cpu_ms "$pid") rig_before=$(cpu_ms "$rigctld_pid")
  sleep 10
  logger_cpu=$(awk -v a="$logger_before" -v b="$(cpu_ms "$pid")" 'BEGIN { printf "%.1f", b - a }')
  rig_cpu=$(awk -v a="$rig_before" -v b="$(cpu_ms "$rigctld_pid")" 'BEGIN { printf "%.1f", b - a }')
  quit_or_kill
  kill "$rigctld_pid" 2>/dev/null
  report radio_idle "${logger_cpu}ms/10s" "rigctld:${rig_cpu}ms" "<=rigctld" "$logger_cpu" "$rig_cpu"
fi
