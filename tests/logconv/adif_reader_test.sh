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
expect "Output file: 'BIG.ADI'"
expect "PANE-DONE"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal settings were not restored"

# A name that matches no file is reported and nothing is written.
new_pane 80 25 "bash $work/pane.sh"
expect "FileName:"
tmux -L "$socket" send-keys -t t "abcdefgh.log" Enter
expect "ABCDEFGH log is not found"
expect "PANE-DONE"
[ -e "$work/run/ABCDEFGH.adi" ] && fail "an output was written for a missing log"

cat >"$work/check.js" <<'JS'
const { AdifParser } = require('adif-parser-ts');
const text = require('fs').readFileSync(process.argv[2], 'latin1');
const adif = AdifParser.parseAdi(text);
const freqs = [1830, 3525, 7012, 10105, 14025, 18075, 21025, 24895, 28025, 3950];
const bands = ['160m', '80m', '40m', '30m', '20m', '17m', '15m', '12m', '10m', '80m'];
const three = (n) => (n < 100 ? String(n).padStart(3, '0') : String(n));
if (adif.records.length !== 14000) throw new Error(`${adif.records.length} records`);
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
  };
  for (const [field, value] of Object.entries(expected))
    if (r[field] !== value) throw new Error(`record ${i} ${field}: ${r[field]} instead of ${value}`);
  if (Object.keys(r).length !== Object.keys(expected).length) throw new Error(`record ${i}: extra fields`);
});
console.log('14000 records read back intact');
JS
NODE_PATH="$modules/node_modules" node "$work/check.js" "$work/run/BIG.adi" || fail "the ADIF reader disagrees"
echo "logconv terminal test passed"
