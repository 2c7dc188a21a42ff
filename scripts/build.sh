#!/usr/bin/env bash
# Builds one configuration: release (default) in build/release, debug with
# AddressSanitizer and UndefinedBehaviorSanitizer in build/debug, or the fuzz targets with
# clang in build/fuzz. Targets named after it (scripts/build.sh release tavrix logconv) are
# built alone, without the tests and benchmarks and the libraries only they need.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-release}"
shift || true
case "$kind" in
  release) options=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) options=(-DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=ON) ;;
  fuzz) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIX_FUZZ=ON -DCMAKE_C_COMPILER=clang
                 -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: $0 [release|debug|fuzz] [TARGET...]" >&2; exit 2 ;;
esac

if [ $# -gt 0 ]; then
  options+=(-DTAVRIX_TESTS=OFF)
  targets=(--target "$@")
else
  options+=(-DTAVRIX_TESTS=ON)
  targets=()
fi
cmake -S . -B "build/$kind" -DTAVRIX_WERROR=ON "${options[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)" "${targets[@]}"
