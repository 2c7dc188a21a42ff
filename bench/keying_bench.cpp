// Keys a 60-character message through the terminal backend's keying and timing parts onto a
// fake serial device (bench/keying_shim.c, loaded with LD_PRELOAD) and reports how far the
// marks and gaps on the DTR line are from what the keyer means, and the drift over the
// message: once unloaded, once under busy threads on every core and more.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "logger/app/tavrix.h"
#include "logger/cw/keyer.h"
#include "logger/cw/messages.h"
#include "logger/cw/morse.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"
#include "platform/terminal/deadline_clock.h"
#include "platform/terminal/keying_devices.h"
#include "platform/terminal/realtime.h"
#include "tests/support/international_morse.h"

namespace {

using namespace tavrix;

constexpr const char* fakeTty = "/tmp/tavrix-fake-tty";  // the shim's serial device

// The timing and port parts of the terminal backend, without a terminal.
class KeyingBackend : public platform::Backend {
public:
    bool keyAvailable() override { return false; }
    int readKey() override { return 0; }
    bool waitForKey(int) override { return false; }
    void delay(int ms) override { clock_.delay(ms); }
    platform::TimeOfDay timeOfDay() override { return {}; }
    platform::Date date() override { return {2026, 1, 1}; }
    void toneOn(int) override {}
    void toneOff() override {}
    uint8_t portRead(uint16_t a) override { return devices_.read(a, notice_); }
    void portWrite(uint16_t a, uint8_t v) override { devices_.write(a, v, notice_); }
    uint16_t biosWord(int) override { return 0x3F8; }
    long largestFreeBlock() override { return 1000000; }
    void setKeyingActive(bool active) override {
        active ? realtime_.enter() : realtime_.leave();
        clock_.setPunctual(active && realtime_.granted());
    }
    bool realtimeGranted() const { return realtime_.granted(); }

  private:
    platform::DeadlineClock clock_;
    platform::RealtimeKeying realtime_;
    platform::KeyingDevices devices_{{{"COM1", fakeTty}}};
    std::string notice_;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    auto at = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(v.size() - 1, at)];
}

void report(const char* what, const std::vector<double>& errors) {
    double worst = 0;
    for (double e : errors) worst = std::max(worst, std::abs(e));
    std::vector<double> magnitudes;
    for (double e : errors) magnitudes.push_back(std::abs(e));
    std::printf("%-5s error: p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu)\n", what,
                percentile(magnitudes, 0.5), percentile(magnitudes, 0.99), worst, errors.size());
}

// Keys the message once and reports the errors of its marks and gaps; false when the keyed
// elements are not the message's.
bool measure(const std::string& log, const char* title) {
    const std::string message = "CQ TEST DL1ABC DL1ABC TEST 5NN 001 TU 73 QRZ? AGN PSE KN SK?";  // 60
    int step = 0;
    bool granted = false;
    {  // the device is closed at the end, and the shim writes its log then
        KeyingBackend backend;
        platform::installBackend(&backend);
        resetContestState();
        buildMorseTable();
        selectKeyingPort();  // COM1
        step = settings().cwSpeedStep;
        sendMessage(message, false);
        granted = backend.realtimeGranted();
        platform::installBackend(nullptr);
    }

    // The DTR edges: "set 1" key down, "clear 1" key up.
    std::ifstream in(log);
    std::vector<std::pair<double, bool>> edges;
    double seconds;
    std::string what;
    int bits;
    while (in >> seconds >> what >> bits) {
        bool down = what == "set";
        // From the first key-down on, and only where the key line changes.
        if (!(bits & TIOCM_DTR) || (edges.empty() && !down)) continue;
        if (!edges.empty() && edges.back().second == down) continue;
        edges.emplace_back(seconds * 1000.0, down);
    }
    // The lengths the message means, from International Morse written out apart and the
    // speed's label: a dot one unit of 1200 / WpM ms, a dash three; one unit between the
    // elements, three after a character, five before a word (the logger's word gap).
    const auto& morse = test::internationalMorse();
    const double unitMs = 1200.0 / 22;  // the default step's label, 22 WpM
    std::vector<double> expectedMarks, expectedGaps;
    for (size_t i = 0; i < message.size(); ++i) {
        const auto found = morse.find(message[i]);
        if (found == morse.end()) continue;
        const std::string& pattern = found->second;
        for (size_t k = 0; k < pattern.size(); ++k) {
            expectedMarks.push_back((pattern[k] == '-' ? 3 : 1) * unitMs);
            const bool lastOfCharacter = k + 1 == pattern.size();
            const bool wordFollows = i + 1 < message.size() && message[i + 1] == ' ';
            expectedGaps.push_back((lastOfCharacter ? (wordFollows ? 5 : 3) : 1) * unitMs);
        }
    }
    std::vector<double> markErrors, gapErrors;
    size_t mark = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        double length = edges[i + 1].first - edges[i].first;
        if (edges[i].second && mark < expectedMarks.size()) {
            markErrors.push_back(length - expectedMarks[mark]);
        } else if (!edges[i].second && mark < expectedGaps.size()) {
            gapErrors.push_back(length - expectedGaps[mark++]);
        }
    }
    if (wordsPerMinute(step) != 22 || markErrors.size() != expectedMarks.size()) {
        std::printf("FAILED: keyed %zu elements at %d WpM where the message has %zu at 22 WpM\n",
                    markErrors.size(), wordsPerMinute(step), expectedMarks.size());
        return false;
    }
    double expectedTotal = 0;
    for (size_t i = 0; i < markErrors.size(); ++i)
        expectedTotal += expectedMarks[i] + (i + 1 < markErrors.size() ? expectedGaps[i] : 0);
    double total = edges.size() > 1 ? edges.back().first - edges.front().first : 0;
    std::printf("%s (real-time priority %s)\n", title, granted ? "granted" : "not granted");
    std::printf("keyed %zu elements of \"%s\" at %.3f ms units\n", markErrors.size(), message.c_str(),
                tavrix::unitMicroseconds(step) / 1000.0);
    report("mark", markErrors);
    report("gap", gapErrors);
    std::printf("drift over the message: %.3f ms in %.0f ms\n", total - expectedTotal, expectedTotal);
    return true;
}

// Busy threads on every core and some more, while the message is keyed.
class Load {
  public:
    explicit Load(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_) spin = spin + 1;
            });
    }
    ~Load() {
        stop_ = true;
        for (auto& t : threads_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace

int main(int, char** argv) {
    const std::string log = "/tmp/tavrix-keying-shim.log";
    if (!std::getenv("LD_PRELOAD")) {  // again, with the fake device in place
        ::setenv("LD_PRELOAD", TAVRIX_KEYING_SHIM, 1);
        ::setenv("TAVRIX_FAKE_TTY", fakeTty, 1);
        ::setenv("TAVRIX_SHIM_LOG", log.c_str(), 1);
        ::execv("/proc/self/exe", argv);
        return 1;
    }
    bool keyed = measure(log, "unloaded");
    {
        const unsigned busy = std::thread::hardware_concurrency() + 4;
        Load load(busy);
        std::string title = "under a load of " + std::to_string(busy) + " busy threads";
        keyed = measure(log, title.c_str()) && keyed;
    }
    std::remove(log.c_str());
    return keyed ? 0 : 1;
}
