#!/usr/bin/env bash
# Converts every Cabrillo log of the corpus (real logs from public sources) with the real
# logconv command line, then has an independent ADIF reader (the npm package adif-parser-ts)
# read each output and compares it, record by record, with a reading of the QSO lines made
# here from the words of each line alone, without any of logconv's code.
set -uo pipefail

logconv="$1"
modules="$2"  # a folder for the reader's npm package
corpus="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $1"
  exit 1
}

if [ ! -d "$modules/node_modules/adif-parser-ts" ]; then
  mkdir -p "$modules"
  npm install --silent --no-audit --no-fund --prefix "$modules" adif-parser-ts@0.7.7 >/dev/null ||
    fail "could not install adif-parser-ts"
fi

cat >"$work/check.js" <<'JS'
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

// Bands of a frequency in kHz, and of the designators used above 30 MHz.
const khzBands = [
  [1800, 2000, '160m'], [3500, 4000, '80m'], [5330, 5410, '60m'], [7000, 7300, '40m'],
  [10100, 10150, '30m'], [14000, 14350, '20m'], [18068, 18168, '17m'], [21000, 21450, '15m'],
  [24890, 24990, '12m'], [28000, 29700, '10m'], [50000, 54000, '6m'], [144000, 148000, '2m'],
  [222000, 225000, '1.25m'], [420000, 450000, '70cm'], [902000, 928000, '33cm'],
  [1240000, 1300000, '23cm'], [2300000, 2450000, '13cm'], [3300000, 3500000, '9cm'],
  [5650000, 5925000, '6cm'], [10000000, 10500000, '3cm'], [24000000, 24250000, '1.25cm'],
];
const designators = {
  '50': '6m', '70': '4m', '144': '2m', '222': '1.25m', '432': '70cm', '902': '33cm',
  '1.2G': '23cm', '2.3G': '13cm', '3.4G': '9cm', '5.7G': '6cm', '10G': '3cm', '24G': '1.25cm',
};
const modes = { CW: 'CW', PH: 'SSB', SSB: 'SSB', USB: 'SSB', LSB: 'SSB', FM: 'FM', AM: 'AM',
  RY: 'RTTY', RTTY: 'RTTY' };
const grid = /^[A-R]{2}[0-9]{2}([A-X]{2})?$/i;

function bandOf(freq) {
  if (Object.prototype.hasOwnProperty.call(designators, freq)) return designators[freq];
  if (!/^[0-9]+$/.test(freq)) return undefined;
  const khz = Number(freq);
  const hit = khzBands.find(([low, high]) => khz >= low && khz <= high);
  return hit ? hit[2] : undefined;
}

// What a QSO line must become: undefined when the line has no date or time, so no record.
function expectedOf(line, contest, ownLog) {
  const words = line.trim().split(/[ \t]+/).slice(1);  // the words after "QSO:"
  const [freq, mode, rawDate, time] = words;
  const date = (rawDate || '').replace(/-/g, '');
  if (!/^[0-9]{8}$/.test(date) || !/^[0-9]{1,4}$/.test(time || '')) return undefined;
  const e = { fields: { qso_date: date, time_on: time.padStart(4, '0') }, layout: false };
  let w = words.slice(4);
  if (w.length % 2 === 1 && /^[0-9]$/.test(w[w.length - 1])) w = w.slice(0, -1);  // transmitter ID
  if (mode in modes) e.fields.mode = modes[mode];
  const band = bandOf(freq);
  if (band) e.fields.band = band;
  if (/^[0-9]+$/.test(freq) && !(freq in designators)) e.fields.freq = (Number(freq) / 1000).toFixed(3);
  if (contest !== undefined) e.fields.contest_id = contest;
  if (w.length >= 2 && w.length % 2 === 0) {
    const n = w.length / 2 - 1;
    const worked = w[n + 1];
    if (/[A-Za-z]/.test(worked) && /[0-9]/.test(worked)) {
      e.layout = true;
      e.fields.call = worked;
      e.fields.station_callsign = w[0];
      // A grid the other station sent; none at all when it sent none (a log of tavrix's own
      // keeps grids its own way, so it is not checked for them).
      if (!ownLog) e.grid = w.slice(n + 2).find((word) => grid.test(word)) || null;
    }
  }
  return e;
}

const [cabrilloPath, adifPath, name] = process.argv.slice(2);
const lines = fs.readFileSync(cabrilloPath, 'latin1').split('\n').map((l) => l.replace(/\r$/, ''));
const contestLine = lines.find((l) => /^CONTEST:/i.test(l));
const contest = contestLine === undefined ? undefined : contestLine.slice(contestLine.indexOf(':') + 1).trim();
const createdBy = lines.find((l) => /^CREATED-BY:/i.test(l)) || '';
const ownLog = /tavrix/i.test(createdBy);
const expected = [];
lines.forEach((line, i) => {
  if (!/^QSO:/i.test(line)) return;
  const e = expectedOf(line, contest, ownLog);
  if (e) expected.push({ ...e, lineNumber: i + 1 });
});

const records = AdifParser.parseAdi(fs.readFileSync(adifPath, 'latin1')).records;
const mismatches = [];
if (records.length !== expected.length)
  mismatches.push(`${name}: ${records.length} records for ${expected.length} QSO lines with a date and a time`);
let checked = 0;
expected.forEach((e, k) => {
  const r = records[k] || {};
  if (e.layout) checked++;
  for (const [field, value] of Object.entries(e.fields)) {
    if (r[field] !== value)
      mismatches.push(`${name} line ${e.lineNumber}: ${field} expected ${JSON.stringify(value)} got ${JSON.stringify(r[field])}`);
  }
  // Grids are compared without regard to case: a locator's letters may be written either way.
  if (e.grid !== undefined && (r.gridsquare || '').toUpperCase() !== (e.grid || '').toUpperCase())
    mismatches.push(`${name} line ${e.lineNumber}: gridsquare expected ${JSON.stringify(e.grid || undefined)} got ${JSON.stringify(r.gridsquare)}`);
});
mismatches.forEach((m) => console.log(m));
console.log(`${name}: ${expected.length} QSO lines, ${checked} read with calls, ${mismatches.length} mismatches`);
process.exit(mismatches.length === 0 ? 0 : 1);
JS

failed=0
files=0
for log in "$corpus"/*.log; do
  name="$(basename "$log")"
  files=$((files + 1))
  out="$work/${name%.*}.adi"
  if ! "$logconv" "$log" -o "$out" 2>"$work/stderr"; then
    echo "$name: logconv failed: $(cat "$work/stderr")"
    failed=$((failed + 1))
    continue
  fi
  [ -s "$work/stderr" ] || { echo "$name: no summary line on stderr"; failed=$((failed + 1)); }
  NODE_PATH="$modules/node_modules" node "$work/check.js" "$log" "$out" "$name" || failed=$((failed + 1))
done
[ "$files" -gt 0 ] || fail "no Cabrillo logs in $corpus"
[ "$failed" -eq 0 ] || fail "$failed of $files corpus logs were not converted as their QSO lines read"
echo "all $files corpus logs converted as their QSO lines read"
