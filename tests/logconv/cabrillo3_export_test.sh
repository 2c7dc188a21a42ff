#!/usr/bin/env bash
# Exports a log written by the logger (a dupe, phone QSOs, an unfinished QSO line, the score
# table after END-OF-LOG) with the real logconv --cabrillo, once for every entry category,
# and reads each export with a strict Cabrillo 3.0 reader written here from the published
# format: known 3.0 tags only, QSO fields in the template's columns, nothing after
# END-OF-LOG. Every QSO must come back with its callsign and exchange as logged, the
# claimed score must be the sum of the points, the category lines those of the entry.
set -uo pipefail

logconv="$1"
golden="$2"  # the logger-written log
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $1"
  exit 1
}

cat >"$work/reader.js" <<'JS'
const fs = require('fs');
const [file, expectedCategory] = process.argv.slice(2);
const text = fs.readFileSync(file, 'latin1');
const fail = (why) => { throw new Error(`${file}: ${why}`); };

const tags = new Set(['START-OF-LOG', 'END-OF-LOG', 'CALLSIGN', 'CONTEST', 'CATEGORY-ASSISTED',
  'CATEGORY-BAND', 'CATEGORY-MODE', 'CATEGORY-OPERATOR', 'CATEGORY-POWER', 'CATEGORY-STATION',
  'CATEGORY-TIME', 'CATEGORY-TRANSMITTER', 'CATEGORY-OVERLAY', 'CERTIFICATE', 'CLAIMED-SCORE',
  'CLUB', 'CREATED-BY', 'EMAIL', 'GRID-LOCATOR', 'LOCATION', 'NAME', 'ADDRESS', 'ADDRESS-CITY',
  'ADDRESS-STATE-PROVINCE', 'ADDRESS-POSTALCODE', 'ADDRESS-COUNTRY', 'OPERATORS', 'OFFTIME',
  'SOAPBOX', 'QSO', 'X-QSO']);
const values = {
  'CATEGORY-OPERATOR': ['SINGLE-OP', 'MULTI-OP', 'CHECKLOG'],
  'CATEGORY-MODE': ['CW', 'DIGI', 'FM', 'RTTY', 'SSB', 'MIXED'],
  'CATEGORY-TRANSMITTER': ['ONE', 'TWO', 'LIMITED', 'UNLIMITED', 'SWL'],
};
if (!text.endsWith('END-OF-LOG:\r\n')) fail('text after END-OF-LOG:, or no END-OF-LOG:');
const lines = text.slice(0, -2).split('\r\n');
if (lines[0] !== 'START-OF-LOG: 3.0') fail(`first line ${lines[0]}`);
const header = {}, qsos = [];
lines.forEach((line, i) => {
  const m = /^([A-Z-]+):(?: (.*))?$/.exec(line);
  if (!m || !tags.has(m[1])) fail(`line ${i + 1} is no Cabrillo 3.0 line: ${line}`);
  const [, tag, value = ''] = m;
  if (tag === 'END-OF-LOG' && i !== lines.length - 1) fail('END-OF-LOG: before the end');
  if (tag !== 'QSO') {
    if (values[tag] && !values[tag].includes(value)) fail(`${tag}: ${value} is no 3.0 value`);
    (header[tag] = header[tag] || []).push(value);
    return;
  }
  // The template: freq mo date time call rst exch call rst exch, at fixed columns.
  const at = (from, to) => line.slice(from, to).trim();
  const q = { freq: at(5, 10), mode: at(11, 13), date: at(14, 24), time: at(25, 29),
    mycall: at(30, 43), sentRst: at(44, 47), sent: at(48, 54), call: at(55, 68), rcvdRst: at(69, 72),
    rcvd: at(73, 79) };
  if (line.length > 79) fail(`QSO line ${i + 1} goes past the received exchange: ${line}`);
  const words = line.split(/ +/).slice(1);
  if (words.join(' ') !== Object.values(q).join(' ')) fail(`QSO line ${i + 1} is not in the template's columns`);
  if (!/^\d+$/.test(q.freq) || !['CW', 'PH', 'FM', 'RY', 'DG'].includes(q.mode) ||
      !/^\d{4}-\d\d-\d\d$/.test(q.date) || !/^\d{4}$/.test(q.time)) fail(`QSO line ${i + 1}: ${line}`);
  qsos.push(q);
});
const one = (tag) => {
  if (!header[tag] || header[tag].length !== 1) fail(`${tag}: ${JSON.stringify(header[tag])}`);
  return header[tag][0];
};
const expected = [
  ['3500', 'CW', '1205', 'LY2ABC', '599', '001', '599', '005'],
  ['3500', 'CW', '1207', 'LY2ABC', '599', '002', '599', '012'],
  ['3500', 'CW', '1210', 'QQ1AA', '599', '003', '599', '007'],
  ['7000', 'CW', '1215', 'OH2BH', '599', '004', '599', '001'],
  ['7000', 'PH', '1220', 'LY2ABC', '59', '005', '59', '003'],
  ['7000', 'PH', '2355', 'ES1XX', '59', '006', '59', '020'],
  ['7000', 'PH', '0003', 'YL2AA', '59', '007', '59', '001'],
  ['7000', 'PH', '0015', 'SM5AAA', '59', '008', '59', '005'],
];
const got = qsos.map((q) => [q.freq, q.mode, q.time, q.call, q.sentRst, q.sent, q.rcvdRst, q.rcvd]);
if (JSON.stringify(got) !== JSON.stringify(expected)) fail(`QSOs ${JSON.stringify(got)}`);
if (qsos.some((q) => q.mycall !== 'DL1ABC')) fail('own callsign');
const facts = { 'CALLSIGN': 'DL1ABC', 'CONTEST': 'TAVRIX-INTERNATIONAL-CONTEST', 'CLAIMED-SCORE': '42',
  'OPERATORS': 'DL1ABC', 'NAME': 'Jo', 'ADDRESS': 'Street', 'CREATED-BY': process.env.CREATED_BY };
for (const [tag, value] of Object.entries(facts)) if (one(tag) !== value) fail(`${tag}: ${one(tag)}`);
const category = ['CATEGORY-OPERATOR', 'CATEGORY-MODE', 'CATEGORY-TRANSMITTER'].map(one).join(' ');
if (category !== expectedCategory) fail(`category ${category} instead of ${expectedCategory}`);
if (header['EMAIL']) fail('an EMAIL: line for an empty address');
JS

version=$("$logconv" --version) || fail "--version"
export CREATED_BY="tavrix ${version#logconv }"
CREATED_BY="${CREATED_BY% (tavrix)}"
# The entry category as the logger writes it, and the 3.0 lines it means.
while IFS='|' read -r logged operator mode transmitter; do
  sed "s/^CATEGORY: .*\r$/CATEGORY: $logged\r/" "$golden" >"$work/DL1ABC.LOG"
  grep -q "^CATEGORY: $logged" "$work/DL1ABC.LOG" || fail "the fixture has no CATEGORY: line"
  (cd "$work" && "$logconv" DL1ABC.LOG --cabrillo -f 2>"$work/said") || fail "$logged: $(cat "$work/said")"
  grep -q "^8 QSOs, claimed score 42, written to DL1ABC.cbr; 1 QSO lines without a worked callsign" "$work/said" ||
    fail "$logged: summary $(cat "$work/said")"
  node "$work/reader.js" "$work/DL1ABC.cbr" "$operator $mode $transmitter" || fail "$logged: the reader refuses it"
  (cd "$work" && "$logconv" DL1ABC.LOG --cabrillo -o - 2>/dev/null) | cmp -s - "$work/DL1ABC.cbr" ||
    fail "$logged: standard output differs from the file"
done <<'CATEGORIES'
SO-MIX (A)|SINGLE-OP|MIXED|ONE
SO-CW  (B)|SINGLE-OP|CW|ONE
SO-SSB (C)|SINGLE-OP|SSB|ONE
MO-ST (D)|MULTI-OP|MIXED|ONE
SWL (E)|SINGLE-OP|MIXED|SWL
CHECK LOG|CHECKLOG|MIXED|ONE
CATEGORIES
echo "logconv --cabrillo test passed"
