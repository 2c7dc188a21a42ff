#!/usr/bin/env bash
# Installs the build into a scratch root with `cmake --install`, and unpacks its Debian
# package into another (`dpkg -x`). From each root it runs logconv on a log from the command
# line and tavrix in tmux, in a folder without data files, to its operating screen: tavrix
# uses the installed DXCC.lst, STNS.LST and Texts.lst, and writes its own files in the folder.
set -uo pipefail

build="$1"
work="$(mktemp -d)"
socket="tavrix-install-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

# Runs the programs of the installed tree ($1, holding bin/ and share/) in a new folder; the
# manual pages must name the data folder of the prefix $2 the tree was installed for.
try_installed() {
  local root="$1" prefix="$2" run="$work/run-$(basename "$1")"
  for f in bin/tavrix bin/logconv share/tavrix/DXCC.lst share/tavrix/STNS.LST share/tavrix/Texts.lst \
    share/man/man1/tavrix.1.gz share/man/man1/logconv.1.gz share/man/man5/tavrix.5.gz \
    share/doc/tavrix/copyright share/doc/tavrix/changelog.gz; do
    [ -f "$root/$f" ] || fail "$f was not installed in $root"
  done
  for page in man1/tavrix.1 man5/tavrix.5; do
    zcat "$root/share/man/$page.gz" | grep -qF "\fI$prefix/share/tavrix\fR" ||
      fail "$page does not name $prefix/share/tavrix"
  done
  for page in man1/tavrix.1 man1/logconv.1 man5/tavrix.5; do
    ! zcat "$root/share/man/$page.gz" | grep -q "@[A-Z_][A-Z_]*@" || fail "$page has a placeholder left"
  done

  mkdir "$run"
  printf 'START-OF-LOG: 3.0\r\nQSO: 14000 CW 2024-07-13 1200 I44Z 599 15 K1AR 599 05\r\n' >"$run/I44Z.cbr"
  (cd "$run" && "$root/bin/logconv" I44Z.cbr 2>"$work/said") || fail "the installed logconv failed"
  grep -q "1 QSOs written to I44Z.adi" "$work/said" || fail "logconv said: $(cat "$work/said")"
  grep -q "<CALL:4>K1AR" "$run/I44Z.adi" || fail "the ADIF file lacks the QSO"

  new_pane 80 25 "cd $run && $root/bin/tavrix; echo PANE-DONE; sleep 600"
  start_new_station  # its first screen comes with no notice of a missing data file
  quit_logger
  [ -f "$run/TAVRIX.INI" ] && [ -f "$run/DL1ABC.LOG" ] || fail "the files were not written in $run"
  [ -e "$run/DXCC.lst" ] && fail "a data file was copied into $run"
}

cmake --install "$build" --prefix "$work/local" >/dev/null || fail "cmake --install failed"
try_installed "$work/local" "$work/local"

if command -v dpkg-deb >/dev/null; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null || fail "cpack failed"
  deb="$(ls "$work"/pkg/tavrix_*.deb)" || fail "no package was built"
  for library in libhamlib4 libpulse0 libasound2 libsndfile1; do
    dpkg-deb -f "$deb" Recommends | grep -q "$library" || fail "the package does not recommend $library"
  done
  # Rig control and sound work without their libraries: none is required.
  dpkg-deb -f "$deb" Depends | grep -Eq "libhamlib|libportaudio|libpulse|libasound" &&
    fail "the package depends on $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -x "$deb" "$work/deb"
  try_installed "$work/deb/usr" /usr
fi
echo "install test passed"
