#!/usr/bin/env bash
# The station network without a usable libnats: the folder of LD_LIBRARY_PATH holds a
# libnats.so.3.4 with none of its functions, and the platform tests' NatsLinkWithoutLibrary
# case opens a network through it.
set -uo pipefail

platform_tests="$1"
library_without_functions="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$library_without_functions" "$work/libnats.so.3.4"
LD_LIBRARY_PATH="$work" TAVRIX_TEST_NO_LIBNATS=1 \
  "$platform_tests" --gtest_filter='NatsLinkWithoutLibrary.*' || { echo "FAIL"; exit 1; }
echo "no libnats test passed"
