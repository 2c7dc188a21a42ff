#!/usr/bin/env bash
# Runs the real tavrix binary in tmux, as a user who may not read the station's log (root
# owns it, mode 0600; run as root, the test runs the logger as "nobody", and is skipped
# when that cannot be done): the start says which file cannot be read and why, ends with
# code 1 and the file error's report, and the log is byte for byte what it was, with no
# ".old" or ".bak" beside it.
set -uo pipefail

tavrix="$1"
data="$2"
work="$(mktemp -d)"
socket="tavrix-access-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

run_as=""
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "skipped: setpriv is needed to run as another user"; exit 77; }
  run_as="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
  $run_as test -x "$tavrix" || { echo "skipped: nobody may not run $tavrix"; exit 77; }
fi

chmod 755 "$work"
mkdir "$work/run"
cp "$data/DXCC.lst" "$data/Texts.lst" "$work/run/"
printf 'DL1ABC\r\n' >"$work/run/TAVRIX.INI"
printf 'START-OF-LOG: 2.0\r\nCALLSIGN: DL1ABC\r\nQSO: 14000 CW 2024-07-13 1200 DL1ABC       599 001   ES1AA        599 001  1  ES\r\n' \
  >"$work/run/DL1ABC.LOG"
cp "$work/run/DL1ABC.LOG" "$work/log.before"
if [ -n "$run_as" ]; then
  chown -R nobody "$work/run"
  chown root "$work/run/DL1ABC.LOG"
  chmod 600 "$work/run/DL1ABC.LOG"
else
  chmod 000 "$work/run/DL1ABC.LOG"
fi

new_pane 80 25 "cd $work/run && $run_as $tavrix 2>../said; echo EXIT=\$?; echo PANE-DONE; sleep 600"
expect "kB of free memory"
send Space
expect " Station:"
send Enter
expect "DL1ABC.LOG cannot be read: permission denied"
send Enter
expect "PANE-DONE"
screen | grep -q "EXIT=1" || fail "the start did not end with code 1"
grep -q "file error 13" "$work/said" || fail "the report was: $(cat "$work/said")"
chmod 644 "$work/run/DL1ABC.LOG"
cmp -s "$work/log.before" "$work/run/DL1ABC.LOG" || fail "the log was changed"
ls "$work/run/" | grep -qiE '\.(old|bak|tmp)$' && fail "a file was made beside the log: $(ls "$work/run")"
echo "file access test passed"
