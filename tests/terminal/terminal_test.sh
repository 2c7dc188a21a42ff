#!/usr/bin/env bash
# Runs the real tavrix binary in detached tmux panes of a UTF-8 locale: it shows the memory
# check and the station screen, takes typed keys (Ctrl+C is a key, not a signal; letters
# such as ü and Õ are letters, a name's as their base letters), quits with Alt+X and "Y" with exit code 0, and leaves the
# terminal settings as it found them; a small pane gets a message and takes no keys until it
# is resized; a terminating signal still gives the terminal back; Ctrl+Z (SIGTSTP) stops
# the process with the terminal given back, and SIGCONT brings the screen back.
set -uo pipefail

tavrix="$1"
work="$(mktemp -d)"
socket="tavrix-test-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

printf 'set -g escape-time 10\n' >"$work/tmux.conf"
mkdir "$work/run"
cat >"$work/pane.sh" <<PANE
ulimit -c 0
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No sound server to be found (JACK, PulseAudio); a sound card still is.
export JACK_DEFAULT_SERVER=tavrix-none PULSE_SERVER=/nonexistent
cd "$work/run"
stty -g >../stty.before
perl "$work/job.pl" "$tavrix"
echo \$? >../rc
stty -g >../stty.after
echo PANE-DONE
sleep 600
PANE

# The logger as a job of a job-control shell: in a process group of its own that has the
# terminal, so that SIGTSTP stops it; the shell waits until it ends, stopped or not.
cat >"$work/job.pl" <<'JOB'
use POSIX;
$SIG{TTOU} = 'IGNORE';
my $pid = fork;
if ($pid == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, $$);
    open(my $f, '>', '../pid');
    print $f "$$\n";
    close $f;
    exec @ARGV;
}
setpgid($pid, $pid);
tcsetpgrp(0, $pid);
waitpid($pid, 0);
my $status = $?;
tcsetpgrp(0, getpgrp());
exit($status & 127 ? 128 + ($status & 127) : $status >> 8);
JOB

source "$(dirname "$0")/tmux_helpers.sh"

keys() { tmux -L "$socket" send-keys -t t "$@"; sleep 0.15; }

# A pane of the given size running the logger in an empty folder.
start() {
  rm -rf "$work/run" "$work/rc" "$work"/stty.*
  mkdir "$work/run"
  new_pane "$1" "$2" "bash $work/pane.sh"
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
# The sound device is opened at the first tone, not at start: the first screen has no
# notice of it, whatever the machine has (sound_test.sh has the notice after a tone).
screen | grep -qF "No sound device" && fail "the sound device was looked for at start"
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
expect "DL1ABC.LOG is not found. OK?"
keys y
expect "Station:  DL1ABC"
expect "Entry:"
keys Down Enter
expect "Entry:  SO-CW  (B)"
keys "Jüri Õunapuu" Enter  # ü is in code page 437, Õ is not
expect "Name:  Juri Ounapuu"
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
press M-h "Alt+A   Set AUTO-CQ delay"
press M-x "Do you really want to quit?"
keys y
restored
[ "$(cat "$work/rc")" = "0" ] || fail "exit code $(cat "$work/rc"), expected 0"
grep -q "^DL1ABC" "$work/run/TAVRIX.INI" || fail "TAVRIX.INI was not written"
# The name reaches the log's header in ASCII, as shown.
grep -q "^NAME: Juri Ounapuu" "$work/run/DL1ABC.LOG" || fail "the name is not in the log header as shown"

# Keys typed while the screen cannot be shown do nothing.
start 60 20
expect "at least 80 x 25"
keys Space
keys Space M-x y
tmux -L "$socket" resize-window -t t -x 80 -y 25
expect 'FILE "Texts.lst" IS NOT FOUND'
keys M-x
restored

# SIGTSTP stops the process with the terminal given back; SIGCONT brings the screen back.
start 80 25
expect 'FILE "Texts.lst" IS NOT FOUND'
pid="$(cat "$work/pid")"
tty="$(tmux -L "$socket" display -p -t t '#{pane_tty}')"
kill -s TSTP "$pid"
for _ in $(seq 100); do
  [ "$(awk '{print $3}' "/proc/$pid/stat")" = "T" ] && break
  sleep 0.05
done
[ "$(awk '{print $3}' "/proc/$pid/stat")" = "T" ] || fail "SIGTSTP did not stop the process"
[ "$(stty -g <"$tty")" = "$(cat "$work/stty.before")" ] || fail "the terminal was not given back on SIGTSTP"
kill -s CONT "$pid"
expect 'FILE "Texts.lst" IS NOT FOUND'
keys Space
expect 'FILE "DXCC.lst" IS NOT FOUND'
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
