#!/usr/bin/env bash
# tavrix with a DX cluster node of the test's own on the loopback and Hamlib's rigctld with
# its dummy rig: the node is logged into with the callsign and the settings' command, its
# spots stand on the band map in order, Ctrl+G tunes the rig to the nearest one and brings
# its callsign, the contact is logged on that frequency, and Alt+P sends the spot line the
# node receives.
set -uo pipefail

tavrix="$1"
data="$2"
node="$3"
command -v rigctld >/dev/null || { echo "rigctld is not installed: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
socket="tavrix-cluster-$$"
base=$(( 20000 + ($$ + 11) % 15000 ))
rig_port=$base node_port=$(( base + 1 ))
pids=()
trap 'tmux -L "$socket" kill-server 2>/dev/null; for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

rigctld -m 1 -T 127.0.0.1 -t "$rig_port" >"$work/rigctld.log" 2>&1 &
pids+=($!)
rig() { rigctl -m 2 -r "127.0.0.1:$rig_port" "$@"; }
for _ in $(seq 50); do rig f >/dev/null 2>&1 && break; sleep 0.1; done
rig F 14030000 M CW 500 || fail "rigctld did not start"

cat >"$work/script.txt" <<'SCRIPT'
DX de OH2BH-#:     14040.0  OH2BH        CW 23 dB 28 WPM CQ             1200Z
DX de K1ABC:       14025.0  LY2AA        599                            1201Z
WWV de K7XYZ <18>:   SFI=165, A=8, K=2, No Storms -> No Storms
DX de DL2XX:       14010.0  ES1AA        up 1                           1202Z
@end
SCRIPT
python3 "$node" --port "$node_port" --script "$work/script.txt" --record "$work/received" \
  >"$work/node.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q PORT "$work/node.out" 2>/dev/null && break; sleep 0.1; done

mkdir "$work/run"
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
cat >"$work/run/tavrix.conf" <<CONF
rig = model=2 port=127.0.0.1:$rig_port
cluster = 127.0.0.1:$node_port
cluster-command = set/skimmer
CONF
new_pane 80 25 "cd $work/run && env -u TAVRIX_RIG '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station

# The band map: the spots of 14 MHz CW in order, the radio's frequency between them.
expect "14040.0 OH2BH"
expect "14010.0 ES1AA"
order="$(screen | grep -o -E '140[0-9]{2}\.0 [A-Z0-9-]+( +[MH]+)?' | sed 's/ *$//; s/  */ /g' | tr '\n' '|')"
[ "$order" = "14010.0 ES1AA MH|14025.0 LY2AA MH|14030.0 -----------------|14040.0 OH2BH M|" ] ||
  fail "the band map reads '$order'"

# Ctrl+G: the rig goes to the nearest spot, its callsign into the field; logged there.
send C-g
for _ in $(seq 50); do [ "$(rig f)" = 14025000 ] && break; sleep 0.1; done
[ "$(rig f)" = 14025000 ] || fail "Ctrl+G left the rig on $(rig f) Hz"
expect "LY2AA"
sleep 0.5
send " 1" C-j
logged() { grep '^QSO:' "$work/run/DL1ABC.LOG" | sed -n "$1p"; }
for _ in $(seq 100); do [[ "$(logged 1)" == "QSO: 14025 CW"*"LY2AA"* ]] && break; sleep 0.05; done
[[ "$(logged 1)" == "QSO: 14025 CW"*"LY2AA"* ]] || fail "the contact was logged as '$(logged 1)'"

# Alt+P: the last contact spotted on the rig's frequency.
send M-p
for _ in $(seq 100); do grep -q "^DX 14025.0 LY2AA" "$work/received" 2>/dev/null && break; sleep 0.05; done
grep -q "^DX 14025.0 LY2AA" "$work/received" || fail "the node received: $(cat "$work/received")"
[ "$(sed -n 1p "$work/received")" = DL1ABC ] || fail "the login was '$(sed -n 1p "$work/received")'"
[ "$(sed -n 2p "$work/received")" = set/skimmer ] || fail "the command was '$(sed -n 2p "$work/received")'"
quit_logger
echo "PASS"
