#!/usr/bin/env bash
# Builds the Debian package of the build folder $1 in a scratch folder and has lintian check
# it: no error is allowed. The package's version is the one the programs $2 (tavrix) and $3
# (logconv) print, its Depends comes from the linked libraries (the C++ runtime is in the
# release programs themselves), and the libraries of rig control and sound are recommended.
# Exits 77 (skipped) without lintian.
set -uo pipefail

build="$1" tavrix="$2" logconv="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb="$(ls "$work"/tavrix_*.deb)" || fail "no package was built"

lintian --fail-on error "$deb" || fail "lintian found errors in $(basename "$deb")"

version="$(dpkg-deb -f "$deb" Version)"
[ "$("$tavrix" --version)" = "tavrix $version" ] ||
  fail "tavrix --version says '$("$tavrix" --version)', the package is $version"
[ "$("$logconv" --version)" = "logconv $version (tavrix)" ] ||
  fail "logconv --version says '$("$logconv" --version)', the package is $version"
[ "$(basename "$deb")" = "tavrix_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package file is named $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libtinfo6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done
# The release programs carry the C++ runtime; the sanitizers' build links it shared.
if readelf -d "$tavrix" | grep -q 'NEEDED.*libstdc++'; then
  [[ "$depends" == *libstdc++* ]] || fail "Depends lacks the C++ runtime tavrix needs: $depends"
else
  [[ "$depends" != *libstdc++* ]] || fail "Depends names the C++ runtime, which the programs carry: $depends"
fi
recommends="$(dpkg-deb -f "$deb" Recommends)"
for lib in libhamlib4 libasound2 libpulse0 libsndfile1 libnats3.4; do
  [[ ", $recommends," == *", $lib,"* ]] || fail "Recommends lacks $lib: $recommends"
done
echo "package test passed: $(basename "$deb")"
