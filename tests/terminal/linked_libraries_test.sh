#!/usr/bin/env bash
# The libraries the built programs need at start-up (readelf's NEEDED entries): neither
# needs the radio's, the sound's or the station network's libraries, which tavrix loads only
# when they are named, and logconv needs nothing beyond the C and C++ runtimes and the
# terminal library.
set -uo pipefail

tavrix="$1"
logconv="$2"
command -v readelf >/dev/null || { echo "readelf is not installed: skipped"; exit 77; }

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p'; }

# Never needed by either program.
forbidden='^lib(hamlib|portaudio|jack|asound|pulse|sndfile|nats)[.-]'
# All logconv may need, the dynamic loader among them; the sanitizers' runtimes are there in
# the debug build.
allowed='^(lib(c|stdc\+\+|m|gcc_s|tinfo|ncurses|ncursesw|pthread|dl|asan|ubsan)\.so|ld-linux)'

failed=0
for program in "$tavrix" "$logconv"; do
  libraries="$(needed "$program")"
  [ -n "$libraries" ] || { echo "FAIL: $program has no NEEDED entries"; failed=1; continue; }
  for library in $libraries; do
    if [[ "$library" =~ $forbidden ]]; then
      echo "FAIL: $(basename "$program") needs $library"
      failed=1
    elif [ "$program" = "$logconv" ] && ! [[ "$library" =~ $allowed ]]; then
      echo "FAIL: logconv needs $library"
      failed=1
    fi
  done
done
[ "$failed" = 0 ] && echo "linked libraries test passed"
exit "$failed"
