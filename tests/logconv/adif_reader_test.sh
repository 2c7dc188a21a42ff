#!/usr/bin/env bash
# Runs the real logconv in a tmux pane on a 14000-QSO Cabrillo log, then has an independent
# ADIF reader (the npm package adif-parser-ts) read the output: every record and field must
# be there, and the terminal must be left as it was.
set -uo pipefail

logconv="$1"
modules="$2"  # a folder for the reader's npm package
work="$(mktemp -d)"
socket="logconv-test-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../terminal/tmux_helpers.sh"

if [ ! -d "$modules/node_modules/adif-parser-ts" ]; then
  mkdir -p "$modules"
  npm install --silent --no-audit --no-fund --prefix "$modules" adif-parser-ts@0.7.7 >/dev/null ||
    fail "could not install adif-parser-ts"
fi

mkdir "$work/run"
awk 'BEGIN {
  printf "START-OF-LOG: 3.0\r\nCONTEST: BIG TEST\r\nCALLSIGN: DL1ABC\r\n"
  split("1830 3525 7012 10105 14025 18075 21025 24895 28025 3950", f, " ")
  for (i = 1; i <= 14000; i++) {
    mode = (i % 3 == 0) ? "PH" : "CW"; rst = (mode == "PH") ? "59 " : "599"
    printf "QSO: %5s %s 2024-03-%02d %04d DL1ABC        %s %-4d   %-12s  %s %-4d   1      \r\n",
           f[i % 10 + 1], mode, i % 28 + 1, (i * 7) % 2400, rst, i % 10000,
           sprintf("K%dX%c%c", i % 10, 65 + int(i / 26) % 26, 65 + i % 26), rst, (i * 3) % 10000
  }
  printf "END-OF-LOG:\r\n"
}' >"$work/run/BIG.LOG"

printf 'set -g escape-time 10\n' >"$work/tmux.conf"
cat >"$work/pane.sh" <<PANE
cd "$work/run"
stty -g >../stty.before
"$logconv"
echo \$? >../rc
stty -g >../stty.after
echo PANE-DONE
sleep 600
PANE
new_pane 80 25 "bash $work/pane.sh"
expect "CABRILLO to ADIF"
expect "FileName:"
tmux -L "$socket" send-keys -t t "big" Enter
expect "Output file: 'BIG.adi'"
expect "PANE-DONE"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal settings were not restored"

# A name that matches no file is reported and nothing is written.
new_pane 80 25 "bash $work/pane.sh"
expect "FileName:"
tmux -L "$socket" send-keys -t t "abcdefgh.log" Enter
expect "ABCDEFGH log is not found"
expect "PANE-DONE"
written=$(find "$work/run" -maxdepth 1 -iname 'abcdefgh.*' | head -1)
[ -n "$written" ] && fail "an output was written for a missing log: $written"

cat >"$work/check.js" <<'JS'
const { AdifParser } = require('adif-parser-ts');
const text = require('fs').readFileSync(process.argv[2], 'latin1');
const adif = AdifParser.parseAdi(text);
const freqs = [1830, 3525, 7012, 10105, 14025, 18075, 21025, 24895, 28025, 3950];
const bands = ['160m', '80m', '40m', '30m', '20m', '17m', '15m', '12m', '10m', '80m'];
const three = (n) => (n < 100 ? String(n).padStart(3, '0') : String(n));
if (adif.records.length !== 14000) throw new Error(`${adif.records.length} records`);
if (adif.header.adif_ver !== '3.1.4' || adif.header.programid !== 'logconv')
  throw new Error(`header ${JSON.stringify(adif.header)}`);
adif.records.forEach((r, k) => {
  const i = k + 1;
  const phone = i % 3 === 0;
  const call = `K${i % 10}X${String.fromCharCode(65 + (Math.floor(i / 26) % 26))}${String.fromCharCode(65 + (i % 26))}`;
  const time = String((i * 7) % 2400).padStart(4, '0');
  const expected = {
    call, qso_date: `202403${String((i % 28) + 1).padStart(2, '0')}`, time_on: time, time_off: time,
    freq: (freqs[i % 10] / 1000).toFixed(3), band: bands[i % 10], mode: phone ? 'SSB' : 'CW',
    rst_sent: phone ? '59' : '599', rst_rcvd: phone ? '59' : '599',
    nr_sent: three(i % 10000), nr_rcvd: three((i * 3) % 10000), qsl_sent: 'N', qsl_rcvd: 'N',
    stx: three(i % 10000), srx: three((i * 3) % 10000), station_callsign: 'DL1ABC', contest_id: 'BIG TEST',
  };
  for (const [field, value] of Object.entries(expected))
    if (r[field] !== value) throw new Error(`record ${i} ${field}: ${r[field]} instead of ${value}`);
  if (Object.keys(r).length !== Object.keys(expected).length) throw new Error(`record ${i}: extra fields`);
});
console.log('14000 records read back intact');
JS
NODE_PATH="$modules/node_modules" node "$work/check.js" "$work/run/BIG.adi" || fail "the ADIF reader disagrees"

# Cabrillo lines as other loggers write them: each QSO reaches the ADIF file with its
# exchange, mode and band as the ADIF reader reads them.
printf 'START-OF-LOG: 3.0\r\nCALLSIGN: I44Z\r\n' >"$work/run/OTHERS.LOG"
cat >>"$work/run/OTHERS.LOG" <<'QSOS'
QSO: 14000 CW 2024-07-13 1200 I44Z 599 15 K1AR 599 05
QSO:	7012	CW	2024-07-13	1201	I44Z	599	16	DL1ABC	599	7
QSO: 21025 CW 2024-07-13 1202 I44Z 599 17 OH2BH 599 88 1
QSO: 145500 FM 2024-07-13 1203 I44Z 59 18 OK2C 59 009
QSO: 3790 AM 2024-07-13 1204 I44Z 59 19 G4ABC 59 10
QSO: 14250 PH 2024-07-13 1205 I44Z 59 20 W1AW 59 MA
QSO: 14085 RY 2024-07-13 1206 I44Z 599 21 JA1ABC 599 22
QSO: 7040 DG 2024-07-13 1207 I44Z 599 22 SP9XYZ 599 23
QSO: 432100 CW 2024-07-13 1208 I44Z 599 23 S51A 599 24
QSO: 10368100 CW 2024-07-13 1209 I44Z 599 24 OE1X 599 25
QSO: 50125 CW 2024-07-13 1210 I44Z 599 25 EA8AA 599 26
QSO: 134G CW 2024-07-13 1211 I44Z 599 26 DL0A 599 27
QSO: LIGHT CW 2024-07-13 1212 I44Z 599 27 DL0B 599 28
QSO: 241G CW 2024-07-13 1213 I44Z 599 28 DL0C 599 29
QSOS
new_pane 80 25 "bash $work/pane.sh"
expect "FileName:"
tmux -L "$socket" send-keys -t t "others" Enter
expect "Output file: 'OTHERS.adi'"
expect "PANE-DONE"
cat >"$work/others.js" <<'JS'
const { AdifParser } = require('adif-parser-ts');
const text = require('fs').readFileSync(process.argv[2], 'latin1');
const records = AdifParser.parseAdi(text).records;
// call, mode, band, stx, srx (SRX_STRING for a text); undefined: the field is left out.
const expected = [
  ['K1AR', 'CW', '20m', '015', '005'], ['DL1ABC', 'CW', '40m', '016', '007'],
  ['OH2BH', 'CW', '15m', '017', '088'], ['OK2C', 'FM', '2m', '018', '009'],
  ['G4ABC', 'AM', '80m', '019', '010'], ['W1AW', 'SSB', '20m', '020', 'MA'],
  ['JA1ABC', 'RTTY', '20m', '021', '022'], ['SP9XYZ', undefined, '40m', '022', '023'],
  ['S51A', 'CW', '70cm', '023', '024'], ['OE1X', 'CW', '3cm', '024', '025'],
  ['EA8AA', 'CW', '6m', '025', '026'], ['DL0A', 'CW', '2mm', '026', '027'],
  ['DL0B', 'CW', undefined, '027', '028'], ['DL0C', 'CW', '1mm', '028', '029'],
];
if (records.length !== expected.length) throw new Error(`${records.length} records`);
expected.forEach(([call, mode, band, stx, srx], i) => {
  const r = records[i];
  const got = [r.call, r.mode, r.band, r.stx, r.srx !== undefined ? r.srx : r.srx_string];
  if (JSON.stringify(got) !== JSON.stringify([call, mode, band, stx, srx]))
    throw new Error(`QSO ${i + 1}: ${JSON.stringify(got)} instead of ${JSON.stringify([call, mode, band, stx, srx])}`);
});
console.log(`${records.length} QSOs of other loggers read back`);
JS
NODE_PATH="$modules/node_modules" node "$work/others.js" "$work/run/OTHERS.adi" || fail "the ADIF reader disagrees on other loggers' lines"
echo "logconv terminal test passed"
