#!/usr/bin/env bash
# A window wider than the screen: the operating screen stands in columns 1 to 80 and
# nothing of it or of the side panel's columns spills past them while the panel is blank;
# narrowed to 80 columns and widened again, the screen is whole each time.
set -uo pipefail
export LC_ALL=C.UTF-8

tavrix="$1"
data="$2"
work="$(mktemp -d)"
socket="tavrix-wide-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf 'set -g escape-time 10\n' >"$work/tmux.conf"
source "$(dirname "$0")/tmux_helpers.sh"

mkdir "$work/run"
cp "$data/DXCC.lst" "$data/STNS.LST" "$data/Texts.lst" "$work/run/"
new_pane 110 25 "cd $work/run && '$tavrix'; echo PANE-DONE; sleep 600"
start_new_station

# Every row's text past column 80 is blank (counted in characters, not bytes).
beyond_screen_blank() {
  local line
  while IFS= read -r line; do
    [[ "${line:80}" =~ [^\ ] ]] && fail "$1: text past column 80: ${line:80}"
  done < <(screen)
  return 0
}
beyond_screen_blank "110 columns"

tmux -L "$socket" resize-window -t t -x 80 -y 25
sleep 0.3
expect "Band  Time  % of     QSOs:   Points"
tmux -L "$socket" resize-window -t t -x 130 -y 30
sleep 0.3
expect "Band  Time  % of     QSOs:   Points"
beyond_screen_blank "130 columns after 80"
send k 1 a b c
expect "K1ABC"
beyond_screen_blank "130 columns with a callsign typed"
quit_logger
echo "wide window test passed"
