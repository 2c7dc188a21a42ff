#!/usr/bin/env bash
# Installs the build into a scratch root with `cmake --install`, then runs the installed
# logconv on a log from the command line and the installed tavrix in tmux, in a folder
# without data files, to its operating screen: it uses the installed DXCC.lst, STNS.LST
# and Texts.lst, and writes its own files in the folder. Then builds the Debian package and
# runs the packaged logconv from the unpacked package.
set -uo pipefail

build="$1"
work="$(mktemp -d)"
socket="tavrix-install-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

cmake --install "$build" --prefix "$work/root" >/dev/null || fail "cmake --install failed"
for f in bin/tavrix bin/logconv share/tavrix/DXCC.lst share/tavrix/STNS.LST share/tavrix/Texts.lst; do
  [ -f "$work/root/$f" ] || fail "$f was not installed"
done

mkdir "$work/run"
printf 'START-OF-LOG: 3.0\r\nQSO: 14000 CW 2024-07-13 1200 I44Z 599 15 K1AR 599 05\r\n' >"$work/run/I44Z.cbr"
(cd "$work/run" && "$work/root/bin/logconv" I44Z.cbr 2>"$work/said") || fail "the installed logconv failed"
grep -q "1 QSOs written to I44Z.adi" "$work/said" || fail "logconv said: $(cat "$work/said")"
grep -q "<CALL:4>K1AR" "$work/run/I44Z.adi" || fail "the ADIF file lacks the QSO"

keys() { tmux -L "$socket" send-keys -t t "$@"; sleep 0.15; }
new_pane 80 25 "cd $work/run && $work/root/bin/tavrix; echo PANE-DONE; sleep 600"
expect "kB of free memory"  # no notice of a missing data file came first
keys Space
expect " Station:"
keys "dl1abc" Enter
expect "DL1ABC.log is not found. OK?"
keys y Enter "Jo" Enter Enter "Street" Enter Enter Enter
expect "CW port:"
keys Enter
expect "Do you need checking CW speed?"
keys n
expect "Band  Time  % of     QSOs:   Points"
keys M-x
expect "Do you really want to quit?"
keys y
expect "PANE-DONE"
[ -f "$work/run/TAVRIX.INI" ] && [ -f "$work/run/DL1ABC.LOG" ] || fail "the files were not written in the folder"
[ -e "$work/run/DXCC.lst" ] && fail "a data file was copied into the folder"
if command -v dpkg-deb >/dev/null; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null || fail "cpack failed"
  deb="$(ls "$work"/pkg/tavrix_*.deb)" || fail "no package was built"
  dpkg-deb -f "$deb" Depends | grep -q libportaudio2 || fail "the package does not depend on libportaudio2"
  dpkg-deb -x "$deb" "$work/deb"
  for f in bin/tavrix bin/logconv share/tavrix/DXCC.lst share/man/man1/tavrix.1 share/man/man1/logconv.1 share/man/man5/tavrix.5; do
    [ -f "$work/deb/usr/$f" ] || fail "the package lacks /usr/$f"
  done
  rm "$work/run/I44Z.adi"
  (cd "$work/run" && "$work/deb/usr/bin/logconv" I44Z.cbr 2>/dev/null) || fail "the packaged logconv failed"
  grep -q "<CALL:4>K1AR" "$work/run/I44Z.adi" || fail "the packaged logconv wrote no QSO"
fi
echo "install test passed"
