# Helpers of the terminal tests: a pane named t on the tmux server "$socket".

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
