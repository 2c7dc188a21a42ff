#!/usr/bin/env bash
# Installs what building and running the two programs needs, builds tavrix and logconv,
# prepares the folder run/ with the shipped data files (files already there are kept) and
# starts the logger in it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
scripts/build.sh release tavrix logconv
mkdir -p run
for f in data/*; do
  [ -f "$f" ] || continue
  [ -e "run/$(basename "$f")" ] || cp "$f" run/
done
cd run
exec ../build/release/logger/tavrix
