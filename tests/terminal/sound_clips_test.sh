#!/usr/bin/env bash
# The voice keyer's clips through a real PulseAudio server: the platform tests' SoundClips
# cases play into a null sink whose monitor is recorded, and read the recording back.
set -uo pipefail

platform_tests="$1"
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
  echo "pulseaudio or parec is not installed: skipped"; exit 77
fi
work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
source "$(dirname "$0")/pulse_server.sh"

start_pulse_server
start_recording "$work/recorded.raw"
env "${pa_env[@]}" TAVRIX_TEST_RECORDING="$work/recorded.raw" \
  "$platform_tests" --gtest_filter='SoundClips.*' ||
  fail "the clips were not played as queued"
echo "sound clips test passed"
