# Helpers of the terminal tests: a pane named t on the tmux server "$socket".

# Starts the pane t, running the command, on a server of its own: a server that is still
# going away can refuse a new session, so every pane gets a new socket (the one before is
# killed), and a start that fails is tried again. One command text runs in tmux's shell; a
# program with its arguments runs without one.
new_pane() {  # width height command | width height program argument...
  tmux -L "$socket" kill-server 2>/dev/null
  pane_count=$(( ${pane_count:-0} + 1 ))
  socket="${socket%%-pane*}-pane$pane_count"
  for _ in 1 2 3 4 5; do
    LC_ALL=C.UTF-8 tmux -u -L "$socket" -f "$work/tmux.conf" new-session -d -s t -x "$1" -y "$2" "${@:3}" &&
      return 0
    sleep 0.5
  done
  fail "tmux did not start"
}

fail() {
  echo "FAIL: $1"
  tmux -L "$socket" capture-pane -p -t t 2>/dev/null | sed 's/^/  | /'
  exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t t; }

# Waits until the pane shows the text.
expect() {
  for _ in $(seq 400); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed: $1"
}

send() { tmux -L "$socket" send-keys -t t "$@"; sleep 0.15; }

# Sends one key (an Alt key above all, ESC and its letter) and waits, within a bound, until
# the screen shows the text it brings up: no fixed wait that a loaded machine outlasts.
press() {  # key text
  tmux -L "$socket" send-keys -t t "$1"
  expect "$2"
}

# From the logo to the operating screen for the new station DL1ABC (no log yet); the
# arguments are the keys for the CW port question (Enter: the one offered).
start_new_station() {
  expect "kB of free memory"
  send Space
  expect " Station:"
  send "dl1abc" Enter
  expect "DL1ABC.LOG is not found. OK?"
  send y Enter "Jo" Enter Enter "Street" Enter Enter Enter
  expect "CW port:"
  if [ $# -gt 0 ]; then send "$@"; else send Enter; fi
  expect "Do you need checking CW speed?"
  send n
  expect "Band  Time  % of     QSOs:   Points"
}

# From the logo to the CW port question, every set-up answer as TAVRIX.INI has it.
start_to_cw_port() {
  expect "kB of free memory"
  send Space
  expect " Station:"
  send Enter
  expect "Entry:"
  send Enter Enter Enter Enter Enter
  expect "Logging:"
  send Enter
  expect "CW port:"
}

# From the logo through the previous set-up, its CW port and serial number taken, past the
# speed check, to the operating screen.
start_previous_station() {
  start_to_cw_port
  send Enter
  expect "Sent Nr:"
  send Enter
  expect "Do you need checking CW speed?"
  send n
}

# Alt+X, Y: the pane's command then says PANE-DONE.
quit_logger() {
  press M-x "Do you really want to quit?"
  send y
  expect "PANE-DONE"
}
