#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test in a release build and in a
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz
# target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for kind in release debug; do
  scripts/build.sh "$kind"
  ctest --test-dir "build/$kind" --output-on-failure -j "$(nproc)"
done
scripts/fuzz.sh 5
