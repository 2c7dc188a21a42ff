# Helpers of the terminal tests: a pane named t on the tmux server "$socket".

# Starts the pane t, running the command, on a server of its own: a server that is still
# going away can refuse a new session, so every pane gets a new socket (the one before is
# killed), and a start that fails is tried again.
new_pane() {  # width height command
  tmux -L "$socket" kill-server 2>/dev/null
  pane_count=$(( ${pane_count:-0} + 1 ))
  socket="${socket%%-pane*}-pane$pane_count"
  for _ in 1 2 3 4 5; do
    LC_ALL=C.UTF-8 tmux -u -L "$socket" -f "$work/tmux.conf" new-session -d -s t -x "$1" -y "$2" "$3" &&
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
