// Keys a 60-character message through the terminal backend's keying and timing parts onto a
// fake serial device (bench/keying_shim.c, loaded with LD_PRELOAD) at 22, 26, 34 and 40 WpM
// and reports how far each edge on the DTR line is from its exact time: once unloaded, once
// under busy threads on every core and more, and cwdaemon under the same load for comparison.
// It fails when an element is missing, extra or out of order.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "logger/app/tavrix.h"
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
    void delayUs(long us) override { clock_.delayUs(us); }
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

constexpr const char* message = "CQ TEST DL1ABC DL1ABC TEST 5NN 001 TU 73 QRZ? AGN PSE KN SK?";  // 60
constexpr int speeds[] = {22, 26, 34, 40};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    auto at = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(v.size() - 1, at)];
}

// A change of the key line (DTR): its monotonic time, and down or up.
struct Edge {
    double ms;
    bool down;
};

// The key line's changes in the shim's log, from the first key-down on.
std::vector<Edge> readEdges(const std::string& log) {
    std::ifstream in(log);
    std::vector<Edge> edges;
    double seconds;
    std::string what;
    int bits;
    while (in >> seconds >> what >> bits) {
        const bool down = what == "set";
        if (!(bits & TIOCM_DTR) || (edges.empty() && !down)) continue;
        if (!edges.empty() && edges.back().down == down) continue;
        edges.push_back({seconds * 1000.0, down});
    }
    return edges;
}

// An element the message means, from International Morse written out apart: its key-down
// and key-up in units from the start of the message with the logger's gaps (one unit
// between the elements, three after a character, five before a word).
struct Element {
    long down, up;
    bool dash;
    bool wordStart, characterEnd;
};

std::vector<Element> meantElements() {
    std::vector<Element> elements;
    long units = 0;
    bool wordStart = true;
    for (const char* c = message; *c; ++c) {
        if (*c == ' ') {
            units += 2;
            wordStart = true;
            continue;
        }
        const std::string& pattern = test::internationalMorse().at(*c);
        for (size_t k = 0; k < pattern.size(); ++k) {
            const long length = pattern[k] == '-' ? 3 : 1;
            elements.push_back({units, units + length, length == 3, wordStart, k + 1 == pattern.size()});
            units += length + 1;
            wordStart = false;
        }
        units += 2;
    }
    return elements;
}

// Whether the keyed edges are the message's elements, in number and in order: each mark a
// dot or a dash, each gap within a character or after one, as meant.
bool keyedAsMeant(const std::vector<Edge>& edges, const std::vector<Element>& meant, double unitMs,
                  const std::string& who) {
    if (edges.size() != 2 * meant.size()) {
        std::printf("FAILED: %s keyed %zu elements where the message has %zu\n", who.c_str(),
                    edges.size() / 2, meant.size());
        return false;
    }
    for (size_t i = 0; i < meant.size(); ++i) {
        const bool dash = edges[2 * i + 1].ms - edges[2 * i].ms >= 2 * unitMs;
        const bool gapEndsCharacter = i + 1 == meant.size() || edges[2 * i + 2].ms - edges[2 * i + 1].ms >= 2 * unitMs;
        if (dash != meant[i].dash || gapEndsCharacter != meant[i].characterEnd) {
            std::printf("FAILED: %s keyed element %zu out of order\n", who.c_str(), i + 1);
            return false;
        }
    }
    return true;
}

// Each edge's distance from its exact time, counted from the first key-down of the message,
// or (`perWord`, for a keyer with word gaps of its own) from the first key-down of its word.
std::vector<double> edgeErrors(const std::vector<Edge>& edges, const std::vector<Element>& meant,
                               double unitMs, bool perWord) {
    std::vector<double> errors;
    double anchorMs = edges.front().ms;
    long anchorUnits = 0;
    for (size_t i = 0; i < meant.size(); ++i) {
        if (perWord && meant[i].wordStart) {
            anchorMs = edges[2 * i].ms;
            anchorUnits = meant[i].down;
        }
        errors.push_back(edges[2 * i].ms - anchorMs - static_cast<double>(meant[i].down - anchorUnits) * unitMs);
        errors.push_back(edges[2 * i + 1].ms - anchorMs - static_cast<double>(meant[i].up - anchorUnits) * unitMs);
    }
    return errors;
}

// Checks what was keyed and reports its edge errors; false when it is not the message.
bool report(const std::vector<Edge>& edges, int wpm, const std::string& who, bool perWord) {
    const double unitMs = 1200.0 / wpm;
    const std::vector<Element> meant = meantElements();
    if (!keyedAsMeant(edges, meant, unitMs, who)) return false;
    std::vector<double> errors;
    for (double e : edgeErrors(edges, meant, unitMs, perWord)) errors.push_back(std::abs(e));
    std::printf("  %-9s %d WpM: edge error p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu edges%s)\n",
                who.c_str(), wpm, percentile(errors, 0.5), percentile(errors, 0.99),
                percentile(errors, 1.0), errors.size(), perWord ? ", from each word's start" : "");
    return true;
}

// Keys the message at the speed through the logger's keyer; its key line's edges.
std::vector<Edge> keyedByTavrix(const std::string& log, int wpm, bool& granted) {
    {  // the device is closed at the end, and the shim writes its log then
        KeyingBackend backend;
        platform::installBackend(&backend);
        resetContestState();
        buildMorseTable();
        selectKeyingPort();  // COM1
        settings().cwSpeedStep = (50 - wpm) / 2;
        sendMessage(message, false);
        granted = backend.realtimeGranted();
        platform::installBackend(nullptr);
    }
    return readEdges(log);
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

// The cwdaemon binary, or none when it is not installed.
std::string cwdaemonPath() {
    for (const char* path : {"/usr/sbin/cwdaemon", "/usr/bin/cwdaemon"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

// Waits until the log has edges and no more came for a second and a half, at most two minutes.
std::vector<Edge> settledEdges(const std::string& log) {
    std::vector<Edge> edges;
    size_t seen = 0;
    for (int quiet = 0, tick = 0; tick < 1200 && (edges.empty() || quiet < 15); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        edges = readEdges(log);
        quiet = edges.size() == seen ? quiet + 1 : 0;
        seen = edges.size();
    }
    return edges;
}

// cwdaemon on the fake device /dev/ttyS7 (the shim preloaded, each edge logged as it comes),
// handed the message at the speed over UDP; its key line's edges.
std::vector<Edge> keyedByCwdaemon(const std::string& binary, int wpm) {
    const std::string log = "/tmp/tavrix-keying-cwdaemon.log";
    std::remove(log.c_str());
    const std::string port = std::to_string(20000 + ::getpid() % 20000);
    std::string env[] = {std::string("LD_PRELOAD=") + TAVRIX_KEYING_SHIM, "TAVRIX_FAKE_TTY=/dev/ttyS7",
                         "TAVRIX_SHIM_LOG=" + log, "TAVRIX_SHIM_FLUSH=1"};
    char* envp[] = {env[0].data(), env[1].data(), env[2].data(), env[3].data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execle(binary.c_str(), "cwdaemon", "-n", "-x", "n", "-d", "ttyS7", "-p", port.c_str(), nullptr, envp);
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (const std::string& datagram : {"\x1b" "2" + std::to_string(wpm), std::string(message)}) {
        ::sendto(sock, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(sock);
    std::vector<Edge> edges = settledEdges(log);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    std::remove(log.c_str());
    return edges;
}

// The logger's keyer at every speed; false when it keyed anything but the message.
bool measureTavrix(const std::string& log, const std::string& title) {
    bool keyed = true, granted = false;
    std::vector<std::vector<Edge>> runs;
    for (int wpm : speeds) runs.push_back(keyedByTavrix(log, wpm, granted));
    std::printf("%s (real-time priority %s)\n", title.c_str(), granted ? "granted" : "not granted");
    for (size_t i = 0; i < runs.size(); ++i) keyed = report(runs[i], speeds[i], "tavrix", false) && keyed;
    return keyed;
}

// cwdaemon at every speed, for comparison: its word gap is its own, so each word is timed
// from its first key-down.
bool measureCwdaemon(const std::string& title) {
    const std::string binary = cwdaemonPath();
    std::printf("%s\n", title.c_str());
    if (binary.empty()) {
        std::printf("  cwdaemon is not installed: no comparison\n");
        return true;
    }
    bool keyed = true;
    for (int wpm : speeds) keyed = report(keyedByCwdaemon(binary, wpm), wpm, "cwdaemon", true) && keyed;
    return keyed;
}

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
    std::printf("\"%s\" keyed on a fake serial device; goal: edge error p99 <= 0.050 ms unloaded\n",
                message);
    bool keyed = measureTavrix(log, "unloaded");
    {
        const unsigned busy = std::thread::hardware_concurrency() + 4;
        Load load(busy);
        const std::string title = "under a load of " + std::to_string(busy) + " busy threads";
        keyed = measureTavrix(log, title) && keyed;
        keyed = measureCwdaemon("cwdaemon " + title) && keyed;
    }
    std::remove(log.c_str());
    std::printf("keying benchmark: %s\n", keyed ? "passed" : "FAILED");
    return keyed ? 0 : 1;
}
