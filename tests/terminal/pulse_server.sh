# A private PulseAudio server with a null sink "t", for the tests that record what is
# played. Sourced; needs $work (a fresh folder), the pids array and fail().
# start_pulse_server: starts it and sets pa_env (the environment that reaches it).
# start_recording FILE: records the sink's monitor, 48 kHz mono 16-bit, into FILE, as it comes
# (within some 20 ms).
start_pulse_server() {
  mkdir -p "$work/home" "$work/xdg/pulse"
  chmod 700 "$work/xdg"
  pa_env=(HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/home/.config"
          PULSE_SERVER="unix:$work/xdg/pulse/native")
  env "${pa_env[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --load="module-null-sink sink_name=t" \
    --load="module-native-protocol-unix socket=$work/xdg/pulse/native" >"$work/pulse.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do env "${pa_env[@]}" pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  env "${pa_env[@]}" pactl info >/dev/null 2>&1 || fail "pulseaudio did not start: $(tail -5 "$work/pulse.log")"
}

start_recording() {
  env "${pa_env[@]}" parec -d t.monitor --format=s16le --rate=48000 --channels=1 --raw --latency-msec=20 \
    >"$1" 2>"$work/parec.err" &
  pids+=($!)
}
