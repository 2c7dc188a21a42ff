#!/usr/bin/env bash
# tavrix and Hamlib's library: with no radio named, or only rigctld's address (which the
# logger speaks to itself), the library is never loaded; with a radio named but no usable library (the folder of LD_LIBRARY_PATH holds a broken
# libhamlib.so.4) a notice says why there is no radio, and contacts are logged without one.
set -uo pipefail

tavrix="$1"
data="$2"
library_without_rig="$3"
work="$(mktemp -d)"
socket="tavrix-nohamlib-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

logged_without_radio() {
  for _ in $(seq 100); do
    grep -qE '^QSO:  3500 CW [0-9-]{10} [0-9]{4} DL1ABC +599 001 +ES1AA +599 001 ' \
      "$work/run/DL1ABC.LOG" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "$1: the contact was logged as '$(grep '^QSO:' "$work/run/DL1ABC.LOG" 2>/dev/null)'"
}

# No radio named: at the operating screen the program has not loaded Hamlib.
mkdir "$work/run"
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
new_pane 80 25 "cd $work/run && '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station
pid="$(pgrep -P "$(tmux -L "$socket" display-message -p -t t '#{pane_pid}')" -x "$(basename "$tavrix")")"
[ -n "$pid" ] || fail "tavrix's process was not found"
grep -q 'libhamlib' "/proc/$pid/maps" && fail "Hamlib was loaded with no radio named"
quit_logger

# rigctld's address alone: spoken to without Hamlib, even with a broken one on the path.
mkdir "$work/lib"
: >"$work/lib/libhamlib.so.4"
rm -f "$work/run/DL1ABC.LOG" "$work/run/TAVRIX.INI"
new_pane 80 25 "cd $work/run && LD_LIBRARY_PATH='$work/lib' TAVRIX_RIG='model=2 port=127.0.0.1:1' '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station
pid="$(pgrep -P "$(tmux -L "$socket" display-message -p -t t '#{pane_pid}')" -x "$(basename "$tavrix")")"
[ -n "$pid" ] || fail "tavrix's process was not found"
grep -q 'libhamlib' "/proc/$pid/maps" && fail "Hamlib was loaded for rigctld's address"
screen | grep -q "Hamlib" && fail "a Hamlib notice was shown for rigctld's address"
send "es1aa 1" C-j
logged_without_radio "rigctld's address"
quit_logger

# What stands in for the library | the notice
cases=(
  "empty file|Hamlib (libhamlib.so.4) cannot be loaded: no radio"
  "library without rig functions|Hamlib (libhamlib.so.4) has no rig_set_debug: no radio"
)
for case in "${cases[@]}"; do
  kind="${case%%|*}"
  notice="${case#*|}"
  rm -rf "$work/run" "$work/lib"
  mkdir "$work/run" "$work/lib"
  case "$kind" in
    "empty file") : >"$work/lib/libhamlib.so.4" ;;
    *) cp "$library_without_rig" "$work/lib/libhamlib.so.4" ;;
  esac
  cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
  new_pane 80 25 "cd $work/run && LD_LIBRARY_PATH='$work/lib' TAVRIX_RIG='model=1' '$tavrix'; echo PANE-DONE; sleep 600"
  start_new_station
  expect "$notice"
  send "es1aa 1" C-j
  logged_without_radio "$kind"
  quit_logger
done
echo "no-Hamlib test passed"
