#!/usr/bin/env bash
# Runs the real tavrix binary in detached tmux panes: it shows the memory check and the
# station screen, takes typed keys (Ctrl+C is a key, not a signal), quits with Alt+X and "Y"
# with exit code 0, and leaves the terminal settings as it found them; a small pane gets a
# message until it is resized; a terminating signal still gives the terminal back.
set -uo pipefail

tavrix="$1"
work="$(mktemp -d)"
socket="tavrix-test-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

printf 'set -g escape-time 10\n' >"$work/tmux.conf"
mkdir "$work/run"
cat >"$work/pane.sh" <<PANE
ulimit -c 0
cd "$work/run"
stty -g >../stty.before
bash -c 'echo \$\$ >../pid; exec "\$0"' "$tavrix"
echo \$? >../rc
stty -g >../stty.after
echo PANE-DONE
sleep 600
PANE

source "$(dirname "$0")/tmux_helpers.sh"

keys() { tmux -L "$socket" send-keys -t t "$@"; sleep 0.15; }

# A pane of the given size running the logger in an empty folder.
start() {
  tmux -L "$socket" kill-session -t t 2>/dev/null
  rm -rf "$work/run" "$work/rc" "$work"/stty.*
  mkdir "$work/run"
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s t -x "$1" -y "$2" "bash $work/pane.sh" ||
    fail "tmux did not start"
}

restored() {
  expect "PANE-DONE"
  cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal settings were not restored"
  screen | grep -qF "Station:" && fail "the logger's screen is still shown"
  screen | grep -qF "IS NOT FOUND" && fail "the logger's screen is still shown"
  return 0
}

start 80 25
expect 'FILE "Texts.lst" IS NOT FOUND'  # an empty folder has no messages
keys Space
expect 'FILE "DXCC.lst" IS NOT FOUND'   # and no prefix table
keys Space
expect "kB of free memory"
expect "Any key to continue"
keys Space
expect " Station:"
screen | grep -qF "╙────────────────────────────┘" || fail "the box characters are not drawn"
keys C-c
keys "dl1abc" Enter
expect "DL1ABC.log is not found. OK?"
keys y
expect "Station:  DL1ABC"
expect "Entry:"
keys Down Enter
expect "Entry:  SO-CW  (B)"
keys "Test Operator" Enter
keys "op@example.com" Enter
keys "Street 1" Enter Enter
expect "Logging:"
keys Enter
expect "CW port:"
keys Enter
expect "Sent:  001"
expect "Do you need checking CW speed?"
keys n
expect "TAVRIX INTERNATIONAL CONTEST"
expect "Band  Time  % of     QSOs:   Points"
screen | grep -qF "╔═════" || fail "the operating screen's boxes are not drawn"
keys "es1abc"
expect "ES1ABC"
keys Space "123"
expect "ES1ABC       001  123"
keys M-h
expect "Alt+A   Set AUTO-CQ delay"
keys M-x
expect "Do you really want to quit?"
keys y
restored
[ "$(cat "$work/rc")" = "0" ] || fail "exit code $(cat "$work/rc"), expected 0"
grep -q "^DL1ABC" "$work/run/TAVRIX.INI" || fail "TAVRIX.INI was not written"

start 60 20
expect "at least 80 x 25"
tmux -L "$socket" resize-window -t t -x 80 -y 25
expect "IS NOT FOUND"
keys M-x
restored

for signal in TERM HUP INT QUIT ABRT; do
  start 80 25
  expect "IS NOT FOUND"
  kill -s "$signal" "$(cat "$work/pid")"
  restored
  [ "$(cat "$work/rc")" != "0" ] || fail "SIG$signal ended with exit code 0"
done
echo "terminal test passed"
