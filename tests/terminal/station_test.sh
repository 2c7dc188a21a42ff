#!/usr/bin/env bash
# tavrix set up by its settings file alone, as a station runs it: tavrix.conf in the user's
# settings folder names Hamlib's rigctld (its dummy rig), cwdaemon as COM1's keyer and a
# broadcast destination. The radio's frequency is logged, cwdaemon keys a message, and a
# contact logged, corrected and deleted reaches the listener as three packets, read as XML.
# A FIFO in the settings file's place does not hold up the start.
set -uo pipefail

tavrix="$1"
data="$2"
shim="$3"
command -v rigctld >/dev/null || { echo "rigctld is not installed: skipped"; exit 77; }
cwdaemon_bin=$(command -v cwdaemon || echo /usr/sbin/cwdaemon)
[ -x "$cwdaemon_bin" ] || { echo "cwdaemon is not installed: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
socket="tavrix-station-$$"
base=$(( 20000 + $$ % 15000 ))
rig_port=$base cw_port=$(( base + 1 )) udp_port=$(( base + 2 ))
pids=()
trap 'tmux -L "$socket" kill-server 2>/dev/null; for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

rigctld -m 1 -T 127.0.0.1 -t "$rig_port" >"$work/rigctld.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do rigctl -m 2 -r "127.0.0.1:$rig_port" f >/dev/null 2>&1 && break; sleep 0.1; done
rigctl -m 2 -r "127.0.0.1:$rig_port" F 14025000 M CW 500 || fail "rigctld did not start"

edges="$work/edges"
: >"$edges"
LD_PRELOAD="$shim" TAVRIX_FAKE_TTY=/dev/ttyS7 TAVRIX_SHIM_LOG="$edges" TAVRIX_SHIM_FLUSH=1 \
  "$cwdaemon_bin" -n -x n -d ttyS7 -p "$cw_port" >"$work/cwdaemon.out" 2>&1 &
pids+=($!)

# The listener keeps each datagram in a file of its own, numbered.
mkdir "$work/packets"
python3 - "$udp_port" "$work/packets" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", int(sys.argv[1])))
n = 0
while True:
    data, _ = s.recvfrom(65536)
    n += 1
    with open(f"{sys.argv[2]}/{n:04d}.xml", "wb") as f:
        f.write(data)
PY
pids+=($!)

mkdir -p "$work/config/tavrix" "$work/run"
cat >"$work/config/tavrix/tavrix.conf" <<CONF
# the station
rig = model=2 port=127.0.0.1:$rig_port
com1 = cwdaemon:127.0.0.1:$cw_port
broadcast = 127.0.0.1:$udp_port
CONF
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
new_pane 80 25 "cd $work/run && env -u TAVRIX_RIG -u TAVRIX_COM1 XDG_CONFIG_HOME=$work/config '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station
sleep 0.6

# cwdaemon keys F4 ("DE DL1ABC") on its device.
send F4
for _ in $(seq 100); do [ -s "$edges" ] && break; sleep 0.05; done
[ -s "$edges" ] || fail "cwdaemon keyed nothing for F4"
sleep 3

logged() { grep '^QSO:' "$work/run/DL1ABC.LOG" | sed -n "$1p"; }
send "es1aa 1" C-j
for _ in $(seq 100); do [[ "$(logged 1)" == "QSO: 14025 CW"* ]] && break; sleep 0.05; done
[[ "$(logged 1)" == "QSO: 14025 CW"* ]] || fail "the contact was logged as '$(logged 1)', not on 14025 kHz CW"
send Up End BSpace BSpace BSpace 7 Down
for _ in $(seq 100); do [[ "$(logged 1)" == *"ES1AA         599 007"* ]] && break; sleep 0.05; done
[[ "$(logged 1)" == *"ES1AA         599 007"* ]] || fail "the correction was logged as '$(logged 1)'"
send M-y
for _ in $(seq 100); do [ -z "$(logged 1)" ] && break; sleep 0.05; done
[ -z "$(logged 1)" ] || fail "the deleted contact is still logged"
sleep 0.5
quit_logger

python3 - "$work/packets" <<'PY' || fail "the packets are not what the log went through"
import glob, sys
import xml.etree.ElementTree as ET
packets = [ET.parse(p).getroot() for p in sorted(glob.glob(sys.argv[1] + "/*.xml"))]
contacts = [p for p in packets if p.tag != "RadioInfo"]
radio = [p for p in packets if p.tag == "RadioInfo"]
def check(what, got, expected):
    if got != expected:
        sys.exit(f"{what}: {got!r}, not {expected!r}")
check("the contact packets", [p.tag for p in contacts], ["contactinfo", "contactreplace", "contactdelete"])
info, replace, delete = contacts
for p in contacts:
    check(p.tag + " call", p.findtext("call"), "ES1AA")
    check(p.tag + " ID", p.findtext("ID"), info.findtext("ID"))
for p in (info, replace):
    for name, value in [("mycall", "DL1ABC"), ("band", "14"), ("rxfreq", "1402500"), ("mode", "CW"),
                        ("snt", "599"), ("sntnr", "1"), ("app", "tavrix")]:
        check(p.tag + " " + name, p.findtext(name), value)
check("contactinfo rcvnr", info.findtext("rcvnr"), "1")
check("contactreplace rcvnr", replace.findtext("rcvnr"), "7")
check("the first radio frequency", radio[0].findtext("Freq") if radio else None, "1402500")
check("the radio's mode", radio[0].findtext("Mode"), "CW")
print(f"{len(contacts)} contact packets and {len(radio)} radio packets as logged")
PY

# A FIFO where the settings file would be holds up nothing: the start goes on without it.
mkdir -p "$work/fifo/tavrix" "$work/run2"
mkfifo "$work/fifo/tavrix/tavrix.conf"
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run2/"
new_pane 80 25 "cd $work/run2 && env -u TAVRIX_RIG -u TAVRIX_COM1 XDG_CONFIG_HOME=$work/fifo '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station
quit_logger
echo "PASS"
