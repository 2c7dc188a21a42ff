#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail

packages=(g++ cmake make libgtest-dev libbenchmark-dev libncurses-dev tmux)
# The sound libraries' headers: the program opens the libraries at run time, when it sounds.
packages+=(libpulse-dev libasound2-dev portaudio19-dev)
# Rig control, and the rig and keyer programs the tests start.
packages+=(libhamlib-dev libhamlib-utils cwdaemon)
# The sound tests: a PulseAudio server and its recorder.
packages+=(pulseaudio pulseaudio-utils python3)
# The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
packages+=(clang libclang-rt-dev)

# The ADIF test reads logconv's output with a reader from the npm registry.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
