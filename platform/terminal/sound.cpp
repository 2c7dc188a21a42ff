#include "platform/terminal/sound.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <portaudio.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>

namespace platform {
namespace {

constexpr double sampleRate = 48000;
constexpr int edgeSamples = static_cast<int>(sampleRate * 0.005);  // 5 ms
constexpr double pi = 3.14159265358979323846;

int generate(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
             PaStreamCallbackFlags, void* data) {
    auto& osc = *static_cast<Sound::Oscillator*>(data);
    auto* out = static_cast<float*>(output);
    const bool on = osc.on.load(std::memory_order_relaxed);
    const int wanted = osc.hz.load(std::memory_order_relaxed);
    for (unsigned long i = 0; i < frames; ++i) {
        if (osc.ramp == 0) osc.playing = wanted;  // a new pitch starts only from silence
        if (on && osc.ramp < edgeSamples) ++osc.ramp;
        if (!on && osc.ramp > 0) --osc.ramp;
        double gain = 0.5 - 0.5 * std::cos(pi * osc.ramp / edgeSamples);
        out[i] = static_cast<float>(0.4 * gain * std::sin(osc.phase));
        osc.phase += 2 * pi * osc.playing / sampleRate;
        if (osc.phase > 2 * pi) osc.phase -= 2 * pi;
    }
    return paContinue;
}

// Runs with standard error closed, so the audio library's diagnostics never reach the screen.
template <typename F>
auto quietly(F f) {
    int saved = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    auto result = f();
    if (saved >= 0) ::dup2(saved, STDERR_FILENO);
    if (saved >= 0) ::close(saved);
    if (null >= 0) ::close(null);
    return result;
}

}  // namespace

bool Sound::startSoundCard() {
    return quietly([this] {
        if (Pa_Initialize() != paNoError) return false;
        PaStream* stream = nullptr;
        if (Pa_OpenDefaultStream(&stream, 0, 1, paFloat32, sampleRate, 256, generate, &oscillator_) !=
                paNoError ||
            Pa_StartStream(stream) != paNoError) {
            if (stream) Pa_CloseStream(stream);
            Pa_Terminate();
            return false;
        }
        stream_ = stream;
        return true;
    });
}

bool Sound::startSpeaker() {
    speakerFd_ = ::open("/dev/input/by-path/platform-pcspkr-event-spkr", O_WRONLY | O_CLOEXEC);
    if (speakerFd_ >= 0) {
        evdev_ = true;
        return true;
    }
    // The speaker of the virtual console the program runs on. Not /dev/tty0: it answers for
    // root in any terminal window, container or remote session, where nothing would sound.
    int fd = ::dup(STDOUT_FILENO);
    if (fd >= 0 && ::ioctl(fd, KIOCSOUND, 0) == 0) {
        speakerFd_ = fd;
        return true;
    }
    if (fd >= 0) ::close(fd);
    return false;
}

void Sound::start(std::string& notice) {
    if (startSoundCard() || startSpeaker()) return;
    notice = "No sound device: the sidetone and the TRAINING callers are silent";
}

void Sound::toneOn(int hz) {
    if (stream_) {
        oscillator_.hz.store(hz);
        oscillator_.on.store(true);
    } else if (speakerFd_ >= 0 && hz > 0) {
        if (evdev_) {
            input_event event{};
            event.type = EV_SND;
            event.code = SND_TONE;
            event.value = hz;
            [[maybe_unused]] ssize_t n = ::write(speakerFd_, &event, sizeof event);
        } else {
            ::ioctl(speakerFd_, KIOCSOUND, 1193180 / hz);
        }
    }
}

void Sound::toneOff() {
    if (stream_) {
        oscillator_.on.store(false);
    } else if (speakerFd_ >= 0) {
        if (evdev_) {
            input_event event{};
            event.type = EV_SND;
            event.code = SND_TONE;
            [[maybe_unused]] ssize_t n = ::write(speakerFd_, &event, sizeof event);
        } else {
            ::ioctl(speakerFd_, KIOCSOUND, 0);
        }
    }
}

void Sound::stop() {
    toneOff();
    if (stream_) {
        quietly([this] {
            Pa_StopStream(static_cast<PaStream*>(stream_));
            Pa_CloseStream(static_cast<PaStream*>(stream_));
            Pa_Terminate();
            return 0;
        });
        stream_ = nullptr;
    }
    if (speakerFd_ >= 0) ::close(speakerFd_);
    speakerFd_ = -1;
}

}  // namespace platform
