#include "platform/terminal/capture.h"

#include <pthread.h>
#include <pulse/simple.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/run_time_library.h"
#include "platform/sound_file.h"

namespace platform {
namespace {

constexpr auto openLimit = std::chrono::milliseconds(1500);
constexpr size_t blockFrames = clipRate / 100;  // 10 ms a read
// Samples nobody takes are kept up to the longest clip and a second, then dropped.
constexpr size_t mostKept = static_cast<size_t>(clipRate) * (longestClipSeconds + 1);

struct PulseRecordLibrary {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_read) read = nullptr;
    decltype(&pa_simple_free) free = nullptr;
};

const PulseRecordLibrary* pulseRecordLibrary() {
    static const PulseRecordLibrary library = [] {
        PulseRecordLibrary l;
        if (void* so = openLibrary("libpulse-simple.so.0")) {
            bindFunction(so, "pa_simple_new", l.open);
            bindFunction(so, "pa_simple_read", l.read);
            bindFunction(so, "pa_simple_free", l.free);
        }
        return l;
    }();
    const PulseRecordLibrary& l = library;
    return l.open && l.read && l.free ? &library : nullptr;
}

// Without a server running, the library would start one of its own.
bool pulseServerRuns() {
    if (std::getenv("PULSE_SERVER")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    return runtime && ::stat((std::string(runtime) + "/pulse/native").c_str(), &status) == 0;
}

}  // namespace

struct Capture::Shared {
    enum class State { opening, reading, failed };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::opening;
    std::string why;
    std::vector<int16_t> samples;
    std::atomic<bool> stop{false};
};

namespace {

void runCapture(const std::shared_ptr<Capture::Shared>& s) {
    pthread_setname_np(pthread_self(), "capture");
    using State = Capture::Shared::State;
    auto fail = [&s](std::string why) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->state = State::failed;
        s->why = std::move(why);
        s->changed.notify_all();
    };
    const PulseRecordLibrary* pulse = pulseRecordLibrary();
    if (!pulse) return fail("No sound input: PulseAudio (libpulse-simple.so.0) is not installed");
    if (!pulseServerRuns()) return fail("No sound input: no PulseAudio server runs");
    pa_sample_spec format{PA_SAMPLE_S16LE, clipRate, 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.fragsize = blockFrames * sizeof(int16_t);
    int error = 0;
    pa_simple* input = pulse->open(nullptr, "tavrix", PA_STREAM_RECORD, nullptr, "voice message", &format,
                                   nullptr, &buffer, &error);
    if (!input) return fail("No sound input: the PulseAudio server has none to record from");
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->state = State::reading;
        s->changed.notify_all();
    }
    std::vector<int16_t> block(blockFrames);
    while (!s->stop) {
        if (pulse->read(input, block.data(), block.size() * sizeof(int16_t), &error) < 0) break;
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->samples.size() < mostKept) s->samples.insert(s->samples.end(), block.begin(), block.end());
    }
    pulse->free(input);
}

}  // namespace

bool Capture::start(std::string& error) {
    stop();
    auto shared = std::make_shared<Shared>();
    std::thread([shared] { runCapture(shared); }).detach();
    std::unique_lock<std::mutex> lock(shared->mutex);
    const bool answered =
        shared->changed.wait_for(lock, openLimit, [&] { return shared->state != Shared::State::opening; });
    if (!answered) {
        shared->stop = true;  // the thread closes the input if it ever opens
        error = "The sound input did not answer";
        return false;
    }
    if (shared->state == Shared::State::failed) {
        error = shared->why;
        return false;
    }
    shared_ = std::move(shared);
    return true;
}

std::vector<int16_t> Capture::take() {
    if (!shared_) return {};
    std::vector<int16_t> taken;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    taken.swap(shared_->samples);
    return taken;
}

void Capture::stop() {
    if (!shared_) return;
    shared_->stop = true;
    shared_.reset();
}

}  // namespace platform
