#!/usr/bin/env bash
# Sound files without a usable libsndfile: the folder of LD_LIBRARY_PATH holds a
# libsndfile.so.1 with none of its functions, and the platform tests' SoundFileWithoutLibrary
# cases read a good WAV file through it.
set -uo pipefail

platform_tests="$1"
library_without_functions="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$library_without_functions" "$work/libsndfile.so.1"
LD_LIBRARY_PATH="$work" TAVRIX_TEST_NO_SNDFILE=1 \
  "$platform_tests" --gtest_filter='SoundFileWithoutLibrary.*' || { echo "FAIL"; exit 1; }
echo "no sndfile test passed"
