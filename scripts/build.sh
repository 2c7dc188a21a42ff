#!/usr/bin/env bash
# Builds one configuration: release (default) in build/release, or debug with
# AddressSanitizer and UndefinedBehaviorSanitizer in build/debug.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-release}"
case "$kind" in
  release) options=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) options=(-DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=ON) ;;
  *) echo "usage: $0 [release|debug]" >&2; exit 2 ;;
esac

cmake -S . -B "build/$kind" "${options[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)"
