#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on a copy of its seed corpus in
# fuzz/corpus for the given seconds (5 by default); a crash fails the run and leaves its
# input beside the corpus copy, under build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-5}"
scripts/build.sh fuzz
findings="$PWD/build/fuzz/findings"
mkdir -p "$findings"
status=0
for target in key_decoder previous_log rewrite settings log_editor cabrillo spots station_events; do
  corpus="$(mktemp -d)"
  cp -r "fuzz/corpus/$target/." "$corpus/"
  if ! "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/${target}-" "$corpus" >"$findings/$target.log" 2>&1; then
    echo "fuzz target $target failed; see $findings/$target.log" >&2
    status=1
  else
    echo "fuzz target $target: $(grep -o 'Done [0-9]* runs' "$findings/$target.log")"
  fi
  rm -rf "$corpus"
done
exit "$status"
