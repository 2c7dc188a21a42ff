#!/usr/bin/env bash
# tavrix's sidetone on the sound devices it meets: no sound library is loaded before the
# first tone; a sound server that accepts and never answers costs the operator nothing but
# a notice (the contact is logged, the program quits at once); no device at all gives its
# notice at the first tone; an ALSA device that takes
# samples as fast as they come does not make the sound thread spin; a real PulseAudio
# server plays the tone, and its stream is closed after a quiet while and opened again.
set -uo pipefail

tavrix="$1"
data="$2"
command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
socket="tavrix-sound-$$"
pids=()
trap 'tmux -L "$socket" kill-server 2>/dev/null; for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

logged() { grep '^QSO:' "$work/run/DL1ABC.LOG" 2>/dev/null | sed -n "$1p"; }
wait_logged() {  # line number, expected start of the line after "QSO: "
  for _ in $(seq 100); do
    [[ "$(logged "$1")" == "QSO: $2"* ]] && return 0
    sleep 0.05
  done
  fail "QSO line $1 is '$(logged "$1")', not 'QSO: $2...'"
}

# The logger for DL1ABC in a fresh folder, with the environment given ("NAME=value ...").
start_logger() {
  rm -rf "$work/run"; mkdir "$work/run"
  cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
  new_pane 80 25 "cd $work/run && env $1 '$tavrix'; echo PANE-DONE; sleep 600"
  start_new_station
  shell=$(tmux -L "$socket" list-panes -t t -F '#{pane_pid}')
  pid=$(ps -o pid= --ppid "$shell" | tr -d ' ' | head -1)
  [ -n "$pid" ] || fail "the logger's process was not found"
}
loaded() { grep -qE "$1" "/proc/$pid/maps"; }  # whether the logger has a library mapped
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Fails unless the sound thread stays asleep for 2 s: closed, it waits for a tone and for
# nothing else.
sleeps() {
  local task
  task=$(grep -lx sound /proc/$pid/task/*/comm | head -1)
  [ -n "$task" ] || fail "the logger has no sound thread"
  local status="${task%/comm}/status"
  local before after
  before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status")
  sleep 2
  after=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status")
  [ "$after" = "$before" ] || fail "the sound thread woke $(( after - before )) times in 2 s $1"
}

# --- A sound server that accepts a connection and never answers ---------------------------
python3 - "$work/hang.sock" <<'EOF' &
import socket, sys, time
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(8)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)  # never read, never answered
EOF
pids+=($!)
for _ in $(seq 100); do [ -S "$work/hang.sock" ] && break; sleep 0.05; done
[ -S "$work/hang.sock" ] || fail "the silent server did not start"

start_logger "PULSE_SERVER=unix:$work/hang.sock"
loaded 'libpulse|libasound|libportaudio|libjack' && fail "a sound library was loaded before any tone"
sleeps "before any tone"
send F1  # CQ, with the sidetone
expect "The sound device did not answer"
send Escape
sleep 0.3
send "es1aa 1"
expect "ES1AA"
send C-j
wait_logged 1 ""
logged 1 | grep -q "ES1AA" || fail "the contact was not logged: $(logged 1)"
started=$(date +%s%N)
quit_logger
took=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$took" -lt 5000 ] || fail "quitting took $took ms with the sound server stuck"
expect "The sound device did not answer"  # repeated on standard error at the end

# --- No sound device at all: the notice comes with the first tone -------------------------
if [ ! -w /dev/input/by-path/platform-pcspkr-event-spkr ]; then  # a tmux pane has no speaker
  : >"$work/no-devices.conf"
  start_logger "TAVRIX_SOUND=alsa ALSA_CONFIG_PATH=$work/no-devices.conf"
  send F4
  expect "No sound device: the sidetone and the TRAINING callers are silent"
  quit_logger
fi

# --- An ALSA device that never paces --------------------------------------------------------
printf 'pcm.!default { type null }\n' >"$work/asound.conf"
start_logger "TAVRIX_SOUND=alsa ALSA_CONFIG_PATH=$work/asound.conf"
send F1
for _ in $(seq 100); do loaded libasound && break; sleep 0.05; done
loaded libasound || fail "ALSA was not opened for the tone"
send Escape
before=$(cpu_ticks)
sleep 3
used=$(( $(cpu_ticks) - before ))
hz=$(getconf CLK_TCK)
[ "$used" -lt "$hz" ] || fail "the logger used $used/$hz s of CPU in 3 s while the device was open"
screen | grep -q "No sound device\|did not answer" && fail "the null device was not used"
quit_logger

# --- A real PulseAudio server recording what it plays ------------------------------------
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
  echo "pulseaudio or parec is not installed: its part is skipped"; exit 77
fi
source "$(dirname "$0")/pulse_server.sh"
start_pulse_server
start_recording "$work/recorded.raw"
# The automatic choice: the server's socket is in XDG_RUNTIME_DIR.
start_logger "HOME=$work/home XDG_RUNTIME_DIR=$work/xdg XDG_CONFIG_HOME=$work/home/.config"
streams() { env "${pa_env[@]}" pactl list short sink-inputs | wc -l; }
send F1
sleep 3
send Escape
[ "$(streams)" = 1 ] || fail "the logger has $(streams) streams on the server while it sounds"
# Quiet for 10 s, the device is closed; the next tone opens it again.
for _ in $(seq 150); do [ "$(streams)" = 0 ] && break; sleep 0.1; done
[ "$(streams)" = 0 ] || fail "the device was still open after 15 s without a tone"
sleeps "with the device closed"
send F4
for _ in $(seq 40); do [ "$(streams)" = 1 ] && break; sleep 0.05; done
[ "$(streams)" = 1 ] || fail "the device was not opened again for the next tone"
quit_logger
loud=$(python3 - "$work/recorded.raw" <<'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
print(sum(1 for s in samples if abs(s) > 3000))
EOF
)
[ "$loud" -gt 4800 ] || fail "the recording holds $loud loud samples, not a tone"
echo "sound test passed"
