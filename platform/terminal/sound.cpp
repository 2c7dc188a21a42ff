#include "platform/terminal/sound.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <portaudio.h>
#include <pulse/simple.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/run_time_library.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int sampleRate = 48000;
constexpr int edgeSamples = sampleRate / 200;  // 5 ms
constexpr int blockFrames = sampleRate / 200;  // 5 ms a write
constexpr unsigned latencyUs = 20000;          // what the device is asked to hold
constexpr auto mostAhead = milliseconds(40);   // of the clock, whatever the device takes
constexpr auto quietWhile = std::chrono::seconds(10);
constexpr auto openLimit = milliseconds(1500);
constexpr auto retryAfterFailure = milliseconds(500);
constexpr double pi = 3.14159265358979323846;

enum class Way { automatic, pulse, alsa, jack, speaker, none };

// The tone as toneOn and toneOff ask for it, and the oscillator that follows it. The
// oscillator's own state belongs to whatever renders: the sound thread, or PortAudio's
// callback with JACK.
struct Oscillator {
    std::atomic<int> hz{0};
    std::atomic<bool> on{false};
    double phase = 0;
    int ramp = 0;  // samples into the rising edge
    int playing = 0;

    bool silent() const { return ramp == 0; }

    template <typename Sample>
    void render(Sample* out, unsigned long frames, double fullScale) {
        const bool wantOn = on.load(std::memory_order_relaxed);
        const int wanted = hz.load(std::memory_order_relaxed);
        for (unsigned long i = 0; i < frames; ++i) {
            if (ramp == 0) playing = wanted;  // a new pitch starts only from silence
            if (wantOn && ramp < edgeSamples) ++ramp;
            if (!wantOn && ramp > 0) --ramp;
            double gain = 0.5 - 0.5 * std::cos(pi * ramp / edgeSamples);
            out[i] = static_cast<Sample>(fullScale * 0.4 * gain * std::sin(phase));
            phase += 2 * pi * playing / sampleRate;
            if (phase > 2 * pi) phase -= 2 * pi;
        }
    }
};

// --- The libraries, opened at the first tone ------------------------------------------------

struct PulseLibrary {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_flush) flush = nullptr;
    decltype(&pa_simple_free) free = nullptr;
};

const PulseLibrary* pulseLibrary() {
    static const PulseLibrary library = [] {
        PulseLibrary l;
        if (void* so = openLibrary("libpulse-simple.so.0")) {
            bindFunction(so, "pa_simple_new", l.open);
            bindFunction(so, "pa_simple_write", l.write);
            bindFunction(so, "pa_simple_flush", l.flush);
            bindFunction(so, "pa_simple_free", l.free);
        }
        return l;
    }();
    const PulseLibrary& l = library;
    return l.open && l.write && l.flush && l.free ? &library : nullptr;
}

// ALSA reports its errors on standard error unless given a handler of its own.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct AlsaLibrary {
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) write = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drop) drop = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
};

const AlsaLibrary* alsaLibrary() {
    static const AlsaLibrary library = [] {
        AlsaLibrary l;
        if (void* so = openLibrary("libasound.so.2")) {
            decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
            bindFunction(so, "snd_lib_error_set_handler", setErrorHandler);
            if (setErrorHandler) setErrorHandler(ignoreAlsaError);
            bindFunction(so, "snd_pcm_open", l.open);
            bindFunction(so, "snd_pcm_set_params", l.setParams);
            bindFunction(so, "snd_pcm_writei", l.write);
            bindFunction(so, "snd_pcm_recover", l.recover);
            bindFunction(so, "snd_pcm_drop", l.drop);
            bindFunction(so, "snd_pcm_close", l.close);
        }
        return l;
    }();
    const AlsaLibrary& l = library;
    return l.open && l.setParams && l.write && l.recover && l.drop && l.close ? &library : nullptr;
}

struct PortAudioLibrary {
    decltype(&Pa_Initialize) initialize = nullptr;
    decltype(&Pa_Terminate) terminate = nullptr;
    decltype(&Pa_HostApiTypeIdToHostApiIndex) hostApiIndex = nullptr;
    decltype(&Pa_GetHostApiInfo) hostApiInfo = nullptr;
    decltype(&Pa_GetDeviceInfo) deviceInfo = nullptr;
    decltype(&Pa_OpenStream) openStream = nullptr;
    decltype(&Pa_StartStream) startStream = nullptr;
    decltype(&Pa_StopStream) stopStream = nullptr;
    decltype(&Pa_CloseStream) closeStream = nullptr;
};

const PortAudioLibrary* portAudioLibrary() {
    static const PortAudioLibrary library = [] {
        PortAudioLibrary l;
        if (void* so = openLibrary("libportaudio.so.2")) {
            bindFunction(so, "Pa_Initialize", l.initialize);
            bindFunction(so, "Pa_Terminate", l.terminate);
            bindFunction(so, "Pa_HostApiTypeIdToHostApiIndex", l.hostApiIndex);
            bindFunction(so, "Pa_GetHostApiInfo", l.hostApiInfo);
            bindFunction(so, "Pa_GetDeviceInfo", l.deviceInfo);
            bindFunction(so, "Pa_OpenStream", l.openStream);
            bindFunction(so, "Pa_StartStream", l.startStream);
            bindFunction(so, "Pa_StopStream", l.stopStream);
            bindFunction(so, "Pa_CloseStream", l.closeStream);
        }
        return l;
    }();
    const PortAudioLibrary& l = library;
    return l.initialize && l.terminate && l.hostApiIndex && l.hostApiInfo && l.deviceInfo &&
                   l.openStream && l.startStream && l.stopStream && l.closeStream
               ? &library
               : nullptr;
}

// PortAudio and JACK write their diagnostics on standard error, which is the screen. It is
// sent to /dev/null while PortAudio opens and given back after; stop() gives it back too,
// should the opening never end.
std::mutex quietMutex;
int savedStderr = -1;

void quietStderr() {
    std::lock_guard<std::mutex> lock(quietMutex);
    if (savedStderr >= 0) return;
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedStderr >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
}

void restoreStderr() {
    std::lock_guard<std::mutex> lock(quietMutex);
    if (savedStderr < 0) return;
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    savedStderr = -1;
}

int jackCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* data) {
    static_cast<Oscillator*>(data)->render(static_cast<float*>(output), frames, 1.0);
    return paContinue;
}

// --- The device --------------------------------------------------------------------------------

struct Device {
    Way way = Way::none;
    pa_simple* pulse = nullptr;
    snd_pcm_t* alsa = nullptr;
    PaStream* jack = nullptr;
    explicit operator bool() const { return way != Way::none; }
};

bool pulseServerRuns() {
    if (std::getenv("PULSE_SERVER")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    return runtime && ::stat((std::string(runtime) + "/pulse/native").c_str(), &status) == 0;
}

Device openPulse() {
    Device device;
    const PulseLibrary* pulse = pulseLibrary();
    if (!pulse) return device;
    pa_sample_spec format{PA_SAMPLE_S16LE, sampleRate, 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = sampleRate / 1000 * latencyUs / 1000 * sizeof(int16_t);
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = blockFrames * sizeof(int16_t);
    buffer.fragsize = static_cast<uint32_t>(-1);
    int error = 0;
    device.pulse = pulse->open(nullptr, "tavrix", PA_STREAM_PLAYBACK, nullptr, "sidetone", &format,
                               nullptr, &buffer, &error);
    if (device.pulse) device.way = Way::pulse;
    return device;
}

Device openAlsa() {
    Device device;
    const AlsaLibrary* alsa = alsaLibrary();
    if (!alsa) return device;
    snd_pcm_t* pcm = nullptr;
    if (alsa->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return device;
    if (alsa->setParams(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1,
                        latencyUs) < 0) {
        alsa->close(pcm);
        return device;
    }
    device.alsa = pcm;
    device.way = Way::alsa;
    return device;
}

Device openJack(Oscillator* oscillator) {
    Device device;
    const PortAudioLibrary* pa = portAudioLibrary();
    if (!pa) return device;
    quietStderr();
    if (pa->initialize() == paNoError) {
        PaHostApiIndex api = pa->hostApiIndex(paJACK);
        const PaHostApiInfo* info = api >= 0 ? pa->hostApiInfo(api) : nullptr;
        PaStream* stream = nullptr;
        if (info && info->defaultOutputDevice != paNoDevice) {
            PaStreamParameters output{};
            output.device = info->defaultOutputDevice;
            output.channelCount = 1;
            output.sampleFormat = paFloat32;
            output.suggestedLatency = pa->deviceInfo(output.device)->defaultLowOutputLatency;
            if (pa->openStream(&stream, nullptr, &output, sampleRate, paFramesPerBufferUnspecified,
                               paNoFlag, jackCallback, oscillator) != paNoError) {
                stream = nullptr;
            } else if (pa->startStream(stream) != paNoError) {
                pa->closeStream(stream);
                stream = nullptr;
            }
        }
        if (stream) {
            device.jack = stream;
            device.way = Way::jack;
        } else {
            pa->terminate();
        }
    }
    restoreStderr();
    return device;
}

Device openDevice(Way way, Oscillator* oscillator) {
    switch (way) {
        case Way::automatic:
            if (pulseServerRuns())
                if (Device device = openPulse()) return device;
            return openAlsa();
        case Way::pulse: return openPulse();
        case Way::alsa: return openAlsa();
        case Way::jack: return openJack(oscillator);
        default: return {};
    }
}

void closeDevice(Device& device) {
    switch (device.way) {
        case Way::pulse:
            pulseLibrary()->flush(device.pulse, nullptr);
            pulseLibrary()->free(device.pulse);
            break;
        case Way::alsa:
            alsaLibrary()->drop(device.alsa);
            alsaLibrary()->close(device.alsa);
            break;
        case Way::jack:
            quietStderr();
            portAudioLibrary()->stopStream(device.jack);
            portAudioLibrary()->closeStream(device.jack);
            portAudioLibrary()->terminate();
            restoreStderr();
            break;
        default: break;
    }
    device = {};
}

bool writeDevice(const Device& device, const int16_t* samples, int frames) {
    if (device.way == Way::pulse)
        return pulseLibrary()->write(device.pulse, samples, frames * sizeof(int16_t), nullptr) >= 0;
    const AlsaLibrary* alsa = alsaLibrary();
    while (frames > 0) {
        snd_pcm_sframes_t n = alsa->write(device.alsa, samples, static_cast<snd_pcm_uframes_t>(frames));
        if (n < 0) {
            if (alsa->recover(device.alsa, static_cast<int>(n), 1) < 0) return false;
            continue;
        }
        samples += n;
        frames -= static_cast<int>(n);
    }
    return true;
}

// --- The PC speaker -----------------------------------------------------------------------------

void speakerTone(int fd, bool evdev, int hz) {
    if (evdev) {
        input_event event{};
        event.type = EV_SND;
        event.code = SND_TONE;
        event.value = hz;
        [[maybe_unused]] ssize_t n = ::write(fd, &event, sizeof event);
    } else {
        ::ioctl(fd, KIOCSOUND, hz > 0 ? 1193180 / hz : 0);
    }
}

}  // namespace

struct Sound::Shared {
    Way way = Way::automatic;
    Oscillator oscillator;
    std::atomic<unsigned> changes{0};  // toneOn and toneOff so far
    // The speaker, once the thread has turned to it; toneOn and toneOff then sound it at once.
    std::atomic<int> speakerFd{-1};
    std::atomic<bool> evdev{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> done{false};
    std::mutex mutex;  // never held over a library call
    std::condition_variable wake;
    std::string notice;
    // The clips to play, the first from clipAt on; under the mutex.
    std::deque<std::vector<int16_t>> clips;
    size_t clipAt = 0;
    // When the last clip sample taken has sounded (steady clock, ns); under the mutex.
    Clock::rep clipEndsAt = 0;
    // No device plays clips: they are dropped as they come; under the mutex.
    bool clipsDropped = false;

    void say(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        notice = text;
    }
};

namespace {

using Shared = Sound::Shared;

// Opens the device on a thread of its own, waiting for it at most openLimit. A device that
// has not opened by then (a server that accepts and never answers, a locked JACK database)
// keeps that thread, which closes it should it ever open.
Device openWithLimit(const std::shared_ptr<Shared>& shared, bool& timedOut) {
    struct Opening {
        std::mutex mutex;
        std::condition_variable opened;
        bool done = false;
        bool abandoned = false;
        Device device;
    };
    auto opening = std::make_shared<Opening>();
    try {
        // The oscillator is PortAudio's for JACK: the thread keeps it alive, however late.
        std::thread([opening, shared] {
            ::pthread_setname_np(::pthread_self(), "sound-open");
            Device device = openDevice(shared->way, &shared->oscillator);
            std::lock_guard<std::mutex> lock(opening->mutex);
            if (opening->abandoned) {
                closeDevice(device);
                return;
            }
            opening->device = device;
            opening->done = true;
            opening->opened.notify_one();
        }).detach();
    } catch (const std::system_error&) {  // no thread to be had: as a device that is not there
        return {};
    }
    std::unique_lock<std::mutex> lock(opening->mutex);
    const auto until = Clock::now() + openLimit;
    while (!opening->done && !shared->stopping && Clock::now() < until)
        opening->opened.wait_for(lock, milliseconds(50));
    timedOut = !opening->done && !shared->stopping;
    if (!opening->done) opening->abandoned = true;
    return opening->device;
}

bool openSpeaker(Shared& shared) {
    bool evdev = true;
    int fd = ::open("/dev/input/by-path/platform-pcspkr-event-spkr", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        // The speaker of the virtual console the program runs on. Not /dev/tty0: it answers
        // for root in any terminal window, container or remote session, where nothing would
        // sound.
        evdev = false;
        fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd >= 0 && ::ioctl(fd, KIOCSOUND, 0) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return false;
    shared.evdev = evdev;
    shared.speakerFd = fd;
    // The tone asked for before the speaker was there; again should it change meanwhile, for
    // toneOn and toneOff sound the speaker themselves from now on.
    unsigned seen;
    do {
        seen = shared.changes;
        speakerTone(fd, evdev, shared.oscillator.on ? shared.oscillator.hz.load() : 0);
    } while (seen != shared.changes);
    return true;
}

enum class Ended { quiet, stopping, failed };

// Takes up to `frames` clip samples into `out`, the rest of the block silent; the clip that
// ends is followed by the next in the same block. `startsAt`: when the block will sound.
int takeClip(Shared& shared, int16_t* out, int frames, Clock::time_point startsAt) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    int taken = 0;
    while (taken < frames && !shared.clips.empty()) {
        const std::vector<int16_t>& clip = shared.clips.front();
        const size_t n = std::min(static_cast<size_t>(frames - taken), clip.size() - shared.clipAt);
        std::copy_n(clip.begin() + static_cast<std::ptrdiff_t>(shared.clipAt), n, out + taken);
        taken += static_cast<int>(n);
        shared.clipAt += n;
        if (shared.clipAt == clip.size()) {
            shared.clips.pop_front();
            shared.clipAt = 0;
        }
    }
    std::fill(out + taken, out + frames, int16_t{0});
    if (taken > 0) {
        const auto endsAt = startsAt + std::chrono::microseconds(taken * 1000000LL / sampleRate + latencyUs);
        shared.clipEndsAt = endsAt.time_since_epoch().count();
    }
    return taken;
}

void dropClips(Shared& shared) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.clipsDropped = true;
    shared.clips.clear();
    shared.clipAt = 0;
}

// Renders the tone into the device in blocks until it has been quiet for a while. The clock
// keeps the pace: a device that takes samples faster than they play is never fed more than
// mostAhead in advance.
Ended play(Shared& shared, const Device& device) {
    Oscillator& osc = shared.oscillator;
    auto lastTone = Clock::now();
    if (device.way == Way::jack) {  // PortAudio's callback renders
        std::unique_lock<std::mutex> lock(shared.mutex);
        for (;;) {
            shared.wake.wait_for(lock, milliseconds(200));
            if (shared.stopping) return Ended::stopping;
            if (!shared.clips.empty()) {  // PortAudio's callback renders the tone alone
                shared.clips.clear();
                shared.clipAt = 0;
                shared.notice = "Voice messages are not played through JACK";
            }
            auto now = Clock::now();
            if (osc.on) lastTone = now;
            if (now - lastTone > quietWhile) return Ended::quiet;
        }
    }
    auto start = Clock::now();
    long long written = 0;  // frames
    int16_t block[blockFrames];
    int16_t clip[blockFrames];
    for (;;) {
        if (shared.stopping) return Ended::stopping;
        osc.render(block, blockFrames, 32767.0);
        // The clip and the tone mixed, held to full scale.
        const auto blockStarts = start + std::chrono::microseconds(written * 1000000 / sampleRate);
        const int clipped = takeClip(shared, clip, blockFrames, std::max(blockStarts, Clock::now()));
        for (int i = 0; i < clipped; ++i)
            block[i] = static_cast<int16_t>(std::clamp(block[i] + clip[i], -32768, 32767));
        auto now = Clock::now();
        if (osc.on || !osc.silent() || clipped > 0)
            lastTone = now;
        else if (now - lastTone > quietWhile)
            return Ended::quiet;
        if (!writeDevice(device, block, blockFrames)) return Ended::failed;
        written += blockFrames;
        now = Clock::now();
        auto played = start + std::chrono::microseconds(written * 1000000 / sampleRate);
        if (played > now + mostAhead) {
            std::this_thread::sleep_until(played - mostAhead);
        } else if (played + milliseconds(100) < now) {  // the device fell behind: no burst
            start = now - std::chrono::microseconds(written * 1000000 / sampleRate);
        }
    }
}

void runSound(std::shared_ptr<Shared> shared) {
    ::pthread_setname_np(::pthread_self(), "sound");  // as top -H and /proc name it
    bool card = shared->way != Way::speaker;
    for (;;) {
        {  // closed: sleeps until a tone or a clip is asked for
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&] {
                return shared->stopping || shared->oscillator.on || !shared->clips.empty();
            });
        }
        if (shared->stopping) break;
        bool timedOut = false;
        Device device = card ? openWithLimit(shared, timedOut) : Device{};
        if (shared->stopping) {
            closeDevice(device);
            break;
        }
        if (!device) {
            dropClips(*shared);
            bool speaker = openSpeaker(*shared);
            if (timedOut)
                shared->say(speaker ? "The sound device did not answer: the sidetone is on the PC speaker"
                                    : "The sound device did not answer: no sidetone");
            else if (!speaker)
                shared->say("No sound device: the sidetone and the TRAINING callers are silent");
            break;  // toneOn and toneOff sound the speaker themselves, or nothing sounds
        }
        Ended ended = play(*shared, device);
        closeDevice(device);
        if (ended == Ended::stopping) break;
        if (ended == Ended::failed) std::this_thread::sleep_for(retryAfterFailure);
    }
    shared->done = true;
}

}  // namespace

void Sound::start(const std::string& choice, std::string& notice) {
    if (shared_) return;
    shared_ = std::make_shared<Shared>();
    if (choice == "pulse") shared_->way = Way::pulse;
    else if (choice == "alsa") shared_->way = Way::alsa;
    else if (choice == "jack") shared_->way = Way::jack;
    else if (choice == "speaker") shared_->way = Way::speaker;
    else if (choice == "none") shared_->way = Way::none;
    else if (!choice.empty())
        notice = "TAVRIX_SOUND is pulse, alsa, jack, speaker or none: the sound device is chosen automatically";
    if (shared_->way == Way::none) return;
    try {
        std::thread([shared = shared_] { runSound(shared); }).detach();
    } catch (const std::system_error&) {
        shared_->way = Way::none;
        notice = "No sound device: the sidetone and the TRAINING callers are silent";
    }
}

void Sound::playSamples(std::vector<int16_t> samples) {
    if (!shared_ || samples.empty()) return;
    Shared& s = *shared_;
    if (s.way == Way::none || s.way == Way::speaker) return;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.clipsDropped) return;  // under the lock: no clip is queued after the drop
        s.clips.push_back(std::move(samples));
    }
    s.wake.notify_one();
}

void Sound::stopPlaying() {
    if (!shared_) return;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->clips.clear();
    shared_->clipAt = 0;
    shared_->clipEndsAt = 0;
}

bool Sound::playing() {
    if (!shared_) return false;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return !shared_->clips.empty() || Clock::now().time_since_epoch().count() < shared_->clipEndsAt;
}

void Sound::toneOn(int hz) {
    if (!shared_ || hz <= 0) return;
    Shared& s = *shared_;
    s.oscillator.hz = hz;
    s.oscillator.on = true;
    ++s.changes;
    if (int fd = s.speakerFd; fd >= 0) {
        speakerTone(fd, s.evdev, hz);
        return;
    }
    { std::lock_guard<std::mutex> lock(s.mutex); }  // the thread is waiting, or will see it
    s.wake.notify_one();
}

void Sound::toneOff() {
    if (!shared_) return;
    Shared& s = *shared_;
    s.oscillator.on = false;
    ++s.changes;
    if (int fd = s.speakerFd; fd >= 0) speakerTone(fd, s.evdev, 0);
}

std::string Sound::takeNotice() {
    if (!shared_) return {};
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::string notice;
    notice.swap(shared_->notice);
    return notice;
}

void Sound::stop() {
    if (!shared_) return;
    toneOff();
    Shared& s = *shared_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_one();
    // A moment for the thread to close the device; one held up by it is never waited for.
    const auto until = Clock::now() + milliseconds(300);
    while (s.way != Way::none && !s.done && Clock::now() < until)
        std::this_thread::sleep_for(milliseconds(5));
    restoreStderr();
    if (int fd = s.speakerFd.exchange(-1); fd >= 0) ::close(fd);
    shared_.reset();
}

}  // namespace platform
