#!/usr/bin/env bash
# Installs the Debian packages that are needed: "run" for building and running tavrix and
# logconv, "test" (the default) for that and for every test, benchmark and fuzz target.
set -euo pipefail

what="${1:-test}"
case "$what" in
  run|test) ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# The compiler, the build, the terminal, rig control, sound, sound files and the station
# network.
packages=(g++ cmake make libncurses-dev libhamlib-dev portaudio19-dev libasound2-dev libpulse-dev
          libsndfile1-dev libnats-dev)
if [ "$what" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev tmux)
  # The rig and keyer programs the tests start, and the station network's server.
  packages+=(libhamlib-utils cwdaemon nats-server)
  # The sound tests: a PulseAudio server and its recorder.
  packages+=(pulseaudio pulseaudio-utils python3)
  # The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
  packages+=(clang libclang-rt-dev)
  # The package tests: cpack's dependency list (file and dpkg-shlibdeps) and lintian.
  packages+=(file dpkg-dev lintian)
  # The ADIF test reads logconv's output with a reader from the npm registry.
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
