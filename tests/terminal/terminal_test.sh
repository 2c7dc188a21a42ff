#!/usr/bin/env bash
# Runs the real tavrix binary in a detached 80x25 tmux pane: it shows the memory check and
# the station screen, takes typed keys (Ctrl+C is a key, not a signal), quits with Alt+X
# and "Y" with exit code 0, and leaves the terminal settings as it found them.
set -uo pipefail

tavrix="$1"
work="$(mktemp -d)"
socket="tavrix-test-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

printf 'set -g escape-time 10\n' >"$work/tmux.conf"
mkdir "$work/run"
cat >"$work/pane.sh" <<PANE
cd "$work/run"
stty -g >../stty.before
"$tavrix"
echo \$? >../rc
stty -g >../stty.after
echo PANE-DONE
sleep 600
PANE

fail() {
  echo "FAIL: $1"
  tmux -L "$socket" capture-pane -p -t t 2>/dev/null | sed 's/^/  | /'
  exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t t; }

# Waits until the pane shows the text.
expect() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $1"
}

keys() { tmux -L "$socket" send-keys -t t "$@"; sleep 0.15; }

tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s t -x 80 -y 25 "bash $work/pane.sh" ||
  fail "tmux did not start"

expect "kB of free memory"
expect "Any key to continue"
keys Space
expect " Station:"
screen | grep -qF "╙────────────────────────────┘" || fail "the box characters are not drawn"
keys C-c
keys "dl1abc" Enter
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
keys M-x
expect "Do you really want to quit?"
keys y
expect "PANE-DONE"

[ "$(cat "$work/rc")" = "0" ] || fail "exit code $(cat "$work/rc"), expected 0"
cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal settings were not restored"
screen | grep -qF "Station:" && fail "the logger's screen is still shown"
grep -q "^DL1ABC" "$work/run/TAVRIX.INI" || fail "TAVRIX.INI was not written"
echo "terminal test passed"
