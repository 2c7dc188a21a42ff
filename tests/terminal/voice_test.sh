#!/usr/bin/env bash
# The voice keyer through a real PulseAudio server: in SSB, F1 ("CQ #") plays its file and
# spells the serial number from the character files into a null sink whose monitor is
# recorded; the recording holds the files' tones in order, and the PTT (RTS on a fake
# serial port) is raised while they sound and released after them. Ctrl+R in the message
# editor records F1's file from the sound card's input. With "ptt = rig", the radio's PTT.
set -uo pipefail

tavrix="$1"
data="$2"
shim="$3"
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null || ! command -v python3 >/dev/null; then
  echo "pulseaudio, parec or python3 is not installed: skipped"; exit 77
fi
work="$(mktemp -d)"
socket="tavrix-voice-$$"
pids=()
trap 'tmux -L "$socket" kill-server 2>/dev/null; for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"
source "$(dirname "$0")/pulse_server.sh"

start_pulse_server
recording="$work/recorded.raw"
start_recording "$recording"

mkdir -p "$work/run/voice"
cp "$data/DXCC.lst" "$data/STNS.LST" "$work/run/"
sed 's/^F1: .*/F1:  CQ #/' "$data/Texts.lst" >"$work/run/Texts.lst"
printf 'sound = pulse\n' >"$work/run/tavrix.conf"
# Each file a tone of its own pitch, then 60 ms of silence, so that two clips of the same
# file are two tones in the recording.
python3 - "$work/run/voice" <<'PY' || fail "the voice files were not written"
import math, struct, sys, wave
for name, hz, seconds in (("F1", 500, 0.5), ("T", 700, 0.25), ("1", 900, 0.25)):
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(48000)
        tone = [int(16000 * math.sin(2 * math.pi * hz * i / 48000)) for i in range(int(48000 * seconds))]
        w.writeframes(struct.pack(f"<{len(tone)}h", *tone) + b"\0\0" * 2880)
PY

edges="$work/edges"
: >"$edges"
new_pane 80 25 "cd $work/run && env ${pa_env[*]} LD_PRELOAD='$shim' ASAN_OPTIONS=verify_asan_link_order=0 \
  TAVRIX_FAKE_TTY='$work/ttyS0' TAVRIX_SHIM_LOG='$edges' TAVRIX_SHIM_FLUSH=1 \
  TAVRIX_COM1='$work/ttyS0' '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station Home Enter  # COM1, the first
press M-m "PH"

# rts: 1 while the edges so far leave RTS (4) raised.
rts() { awk '{ if (int($3 / 4) % 2) rts = $2 == "set" } END { print rts + 0 }' "$edges"; }
# The tones of the recording from byte $1 on: "HZ:MS" for each, blank-separated.
tones() {
  python3 - "$recording" "${1:-0}" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) & ~1:]
samples = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
frame = 240  # 5 ms
segments, current, quiet = [], None, 0
for at in range(0, len(samples) - frame + 1, frame):
    chunk = samples[at : at + frame]
    loud = max(abs(s) for s in chunk) > 2000
    if loud:
        if current is None:
            current = [at, at + frame, 0]
        current[1] = at + frame
        edge = samples[max(at - 1, current[0]) : at + frame]  # the crossing into the frame too
        current[2] += sum(1 for a, b in zip(edge, edge[1:]) if (a < 0) != (b < 0))
        quiet = 0
    elif current is not None:
        quiet += 1
        if quiet >= 4:  # 20 ms of silence ends a tone
            segments.append(current)
            current = None
if current is not None:
    segments.append(current)
out = []
for start, end, crossings in segments:
    seconds = (end - start) / 48000
    out.append(f"{round(crossings / 2 / seconds / 100) * 100}:{round(seconds * 20) * 50}")
print(" ".join(out))
PY
}

send "es1abc"  # "#" is the number sent to the station typed
expect "ES1ABC"
from=$(stat -c %s "$recording")
send F1
# While the first file sounds, the PTT is raised.
for _ in $(seq 200); do [[ "$(tones "$from")" == 500:* ]] && break; sleep 0.05; done
[[ "$(tones "$from")" == 500:* ]] || fail "F1's file was never heard: '$(tones "$from")'"
[ "$(rts)" = 1 ] || fail "the PTT was not raised while F1 sounded: $(cat "$edges")"
# The serial number 001 as keyed: T T 1; then the PTT is released.
for _ in $(seq 200); do [ "$(rts)" = 0 ] && break; sleep 0.05; done
[ "$(rts)" = 0 ] || fail "the PTT was never released after the message"
heard="$(tones "$from")"
[ "$heard" = "500:500 700:250 700:250 900:250" ] || fail "the recording holds '$heard', not F1, T, T, 1"
grep -q ' set 4$' "$edges" || fail "RTS alone was never raised: $(cat "$edges")"

# Esc in the middle of F1: the sound stops at once and the PTT is released.
from=$(stat -c %s "$recording")
send F1
for _ in $(seq 200); do [[ "$(tones "$from")" == 500:* ]] && break; sleep 0.05; done
send Escape
for _ in $(seq 40); do [ "$(rts)" = 0 ] && break; sleep 0.05; done
[ "$(rts)" = 0 ] || fail "Esc did not release the PTT"
sleep 1
heard="$(tones "$from")"
[[ "$heard" != *900:* ]] || fail "the message went on after Esc: '$heard'"

# Ctrl+R in the message editor records F1's file from the default source (the sink's
# monitor) until Esc: a tone played meanwhile, without the silence around it; F1 then
# speaks it.
env "${pa_env[@]}" pactl set-default-source t.monitor || fail "the monitor cannot be the default source"
python3 - "$work/spoken.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(48000)
    tone = [int(16000 * math.sin(2 * math.pi * 600 * i / 48000)) for i in range(int(48000 * 0.4))]
    w.writeframes(struct.pack(f"<{len(tone)}h", *tone))
PY
press M-t "SENDING TEXTs EDITION"
send C-r
expect "Recording voice/F1.wav"
sleep 0.3
env "${pa_env[@]}" paplay -d t "$work/spoken.wav" || fail "paplay could not play the spoken tone"
sleep 0.3
send Escape
expect "s recorded"
python3 - "$work/run/voice/F1.wav" <<'PY' || fail "the recorded F1.wav is not the tone played"
import struct, sys, wave
with wave.open(sys.argv[1], "rb") as w:
    assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 2, 48000), w.getparams()
    samples = struct.unpack(f"<{w.getnframes()}h", w.readframes(w.getnframes()))
seconds = len(samples) / 48000
crossings = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
hz = crossings / 2 / seconds
print(f"recorded {seconds:.3f} s at {hz:.0f} Hz")
assert 0.38 <= seconds <= 0.5, seconds   # the tone and 20 ms each side, no more silence
assert 520 <= hz <= 640, hz
PY
send Escape
from=$(stat -c %s "$recording")
send F3  # a message of another file first: the editor is closed
send F1
for _ in $(seq 100); do [[ "$(tones "$from")" == *600:* ]] && break; sleep 0.05; done
[[ "$(tones "$from")" == *600:* ]] || fail "F1 did not speak the recording: '$(tones "$from")'"

quit_logger
[ "$(rts)" = 0 ] || fail "the PTT was left raised at the quit"

# "ptt = rig": the radio's PTT through Hamlib (rigctld's dummy radio, in USB), raised while
# F1 sounds and released after it, and released when the operator quits in the middle.
if ! command -v rigctld >/dev/null; then
  echo "rigctld is not installed: the radio's PTT is not tested"
  echo "voice test passed"
  exit 0
fi
port=$(( 20000 + $$ % 20000 ))
rigctld -m 1 -P RIG -T 127.0.0.1 -t "$port" >"$work/rigctld.log" 2>&1 &  # PTT by CAT
pids+=($!)
rig() { rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>/dev/null; }
for _ in $(seq 50); do rig f >/dev/null 2>&1 && break; sleep 0.1; done
rig F 14200000 M USB 2400 || fail "rigctld did not start"
printf 'sound = pulse\nptt = rig\nrig = model=2 port=127.0.0.1:%s\n' "$port" >"$work/run/tavrix.conf"
rm -f "$work/run/DL1ABC.LOG" "$work/run/TAVRIX.INI" "$work/run/tavrix.state"
: >"$edges"
new_pane 80 25 "cd $work/run && env ${pa_env[*]} '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station
expect "PH"  # the radio's mode
# ptt_becomes 0|1: waits, at most 5 s, until the radio's PTT is that.
ptt_becomes() {
  for _ in $(seq 100); do [ "$(rig t)" = "$1" ] && return 0; sleep 0.05; done
  return 1
}
send F1
ptt_becomes 1 || fail "F1 did not raise the radio's PTT"
ptt_becomes 0 || fail "the radio's PTT was not released after F1"
send F1
ptt_becomes 1 || fail "the second F1 did not raise the radio's PTT"
press M-x "Do you really want to quit?"
[ "$(rig t)" = 0 ] || fail "the radio's PTT was left raised at the quit question"
send y
expect "PANE-DONE"
[ "$(rig t)" = 0 ] || fail "the radio's PTT was left raised at the quit"
echo "voice test passed"
