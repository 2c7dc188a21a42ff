#!/usr/bin/env bash
# The floors of the logger's rooms (docs/ARCHITECTURE.md): every #include "logger/..." of
# logger/ must stay on its own floor or go down, and rooms of one floor above state include
# none of each other unless the table below allows it. The platform and logconv include
# nothing of logger/. Lists each include that breaks this and fails; run from the source
# root or give it as the argument.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2

declare -A floor=(
  [state]=1 [scoring]=2 [screen]=3 [clock]=4 [voice]=4
  [log]=5 [cw]=5 [training]=5 [rig]=5 [broadcast]=5 [cluster]=5 [station]=5 [editor]=6 [app]=7
)
# Same-floor includes that are allowed, as "from>to" words; none on floor 5.
allowed=" "

bad=0
report() {
  echo "$1"
  bad=1
}

# Each line: the including file, then its include.
while IFS=: read -r file line; do
  target="${line#*\"}" target="${target%\"}"
  from="${file#logger/}" from="${from%%/*}"
  to="${target#logger/}" to="${to%%/*}"
  [ "$from" = "$to" ] && continue
  [ -n "${floor[$from]:-}" ] || { report "$file: room $from is not in the floors table"; continue; }
  [ -n "${floor[$to]:-}" ] || { report "$file: includes $target, of a room not in the floors table"; continue; }
  if ((floor[$to] > floor[$from])); then
    report "$file: includes $target upward (floor ${floor[$from]} to ${floor[$to]})"
  elif ((floor[$to] == floor[$from] && floor[$to] > 1)) && [[ "$allowed" != *" $from>$to "* ]]; then
    report "$file: includes $target sideways (both on floor ${floor[$to]})"
  fi
done < <(grep -rHo --include='*.h' --include='*.cpp' '^#include "logger/[^"]*"' logger)

while IFS= read -r hit; do
  report "$hit: the platform and logconv include nothing of logger/"
done < <(grep -rHo '^#include "logger/[^"]*"' platform logconv)

exit "$bad"
