// A WinKeyer for tests, on a pseudo-terminal, from the public description of its host
// protocol: host open answered with a version byte, immediate and buffered speed, PTT lead
// and tail, buffered text, merged letters, clear buffer, status requests, and unsolicited
// status bytes (110xxxxx, bit 2 BUSY) whenever the keying starts or ends.
//
//   winkeyer_standin LINK LOG [PERCENT]
//
// LINK becomes a symbolic link to the terminal; LOG gets one line per event, written at
// once: OPEN, CLOSE, SPEED n, BSPEED n (buffered), PTT lead tail, TEXT c (received), KEY c
// n (keying starts at n WpM), CLEAR, BUSY, IDLE. PERCENT stretches the keying time (a slow
// keyer: 200 keys at half the set speed).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "tests/support/international_morse.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t ended = 0;

// Units of a character with its gap: dot 1, dash 3, 1 between elements, 3 after.
int unitsOf(const std::string& text) {
    if (text == " ") return 4;  // with the gap after the character before: 7
    int units = 0;
    for (char c : text) {
        auto it = test::internationalMorse().find(c);
        if (it == test::internationalMorse().end()) continue;
        for (char e : it->second) units += (e == '.' ? 1 : 3) + 1;
    }
    return units + 2;
}

struct Item {
    std::string text;  // a character (or merged letters); empty for a speed change
    int speed = 0;
};

// Parameter bytes after each command byte below 0x20.
int parameterCount(unsigned char command) {
    static const int counts[32] = {1, 1, 1, 1, 2, 3, 1, 0, 0, 1, 0, 1, 1, 1, 1, 15,
                                   1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0};
    return counts[command];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: winkeyer_standin LINK LOG [PERCENT]\n");
        return 2;
    }
    const int percent = argc > 3 ? std::atoi(argv[3]) : 100;
    std::FILE* log = std::fopen(argv[2], "w");
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (!log || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
    // The terminal side stays open here too, so that the host closing it is no hang-up.
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    ::unlink(argv[1]);
    if (::symlink(ptsname(master), argv[1]) != 0) return 1;
    signal(SIGTERM, [](int) { ended = 1; });
    signal(SIGINT, [](int) { ended = 1; });

    auto note = [log](const std::string& line) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fflush(log);
    };
    auto reply = [master](unsigned char b) { (void)!::write(master, &b, 1); };

    std::deque<Item> buffer;
    int speed = 20;
    bool keying = false, busy = false;
    Clock::time_point keyedUntil{};
    std::string command;  // a command byte and the parameters read so far

    while (!ended) {
        // The keying: the next item once the one before has had its time.
        const auto now = Clock::now();
        if (keying && now >= keyedUntil) keying = false;
        while (!keying && !buffer.empty()) {
            Item item = buffer.front();
            buffer.pop_front();
            if (item.text.empty()) {
                speed = item.speed;
                continue;
            }
            note("KEY " + item.text + " " + std::to_string(speed));
            keying = true;
            keyedUntil = now + std::chrono::microseconds(unitsOf(item.text) * 1200000LL / speed *
                                                         percent / 100);
        }
        const bool nowBusy = keying || !buffer.empty();
        if (nowBusy != busy) {
            busy = nowBusy;
            note(busy ? "BUSY" : "IDLE");
            reply(busy ? 0xC4 : 0xC0);
        }

        pollfd p{master, POLLIN, 0};
        int wait = 50;
        if (keying)
            wait = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(keyedUntil - Clock::now())
                    .count() +
                1);
        if (::poll(&p, 1, wait < 1 ? 1 : wait) <= 0) continue;
        unsigned char bytes[256];
        const ssize_t n = ::read(master, bytes, sizeof bytes);
        for (ssize_t i = 0; i < n; ++i) {
            const unsigned char b = bytes[i];
            if (command.empty() && b >= 0x20) {
                note(std::string("TEXT ") + static_cast<char>(b));
                buffer.push_back({std::string(1, static_cast<char>(b)), 0});
                continue;
            }
            command += static_cast<char>(b);
            const auto code = static_cast<unsigned char>(command[0]);
            int needed = parameterCount(code);
            if (code == 0x00 && command.size() >= 2 && command[1] == 0x04) needed = 2;  // echo test
            if (static_cast<int>(command.size()) - 1 < needed) continue;
            const auto param = [&command](size_t k) {
                return static_cast<unsigned char>(command[k]);
            };
            switch (code) {
                case 0x00:
                    if (param(1) == 0x02) {
                        note("OPEN");
                        reply(23);  // WK2 firmware 2.3
                    } else if (param(1) == 0x03) {
                        note("CLOSE");
                    } else if (param(1) == 0x04) {
                        reply(param(2));  // echo test
                    }
                    break;
                case 0x02:
                    speed = param(1);
                    note("SPEED " + std::to_string(speed));
                    break;
                case 0x04:
                    note("PTT " + std::to_string(param(1)) + " " + std::to_string(param(2)));
                    break;
                case 0x0A:
                    buffer.clear();
                    keying = false;
                    note("CLEAR");
                    break;
                case 0x15: reply(busy ? 0xC4 : 0xC0); break;
                case 0x1B: {
                    const std::string merged{static_cast<char>(param(1)),
                                             static_cast<char>(param(2))};
                    note("TEXT " + merged);
                    buffer.push_back({merged, 0});
                    break;
                }
                case 0x1C:
                    note("BSPEED " + std::to_string(param(1)));
                    buffer.push_back({"", param(1)});
                    break;
                default: break;
            }
            command.clear();
        }
    }
    ::unlink(argv[1]);
    ::close(slave);
    return 0;
}
