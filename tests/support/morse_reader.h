#pragma once
// Reads back what was keyed on the key port of the sim backend: the letters, a blank for a
// word gap, "|" where the port went idle (PTT off).
#include <map>
#include <vector>
#include <string>

#include "platform/sim/sim_backend.h"
#include "tests/support/international_morse.h"

namespace test {

// The same from the tones of one pitch: what a simulated station sent.
inline std::string heardText(const platform::SimBackend& sim, long unitMs, int hz);

inline std::string keyedText(const platform::SimBackend& sim, long unitMs, uint8_t keyDown = 3,
                             uint8_t ptt = 2, uint8_t idle = 0) {
    static const std::map<std::string, char> letters = [] {
        std::map<std::string, char> m;
        for (const auto& [c, pattern] : internationalMorse()) m[pattern] = c;
        m["...-."] = '"';
        return m;
    }();
    std::string text, pattern;
    long downAt = -1, upAt = -1;
    auto endCharacter = [&] {
        if (pattern.empty()) return;
        auto it = letters.find(pattern);
        text += it == letters.end() ? '#' : it->second;
        pattern.clear();
    };
    for (const auto& w : sim.portWrites()) {
        if (w.value == keyDown) {
            if (upAt >= 0 && w.timeMs - upAt >= 2 * unitMs) endCharacter();
            if (upAt >= 0 && w.timeMs - upAt >= 5 * unitMs && !text.empty() && text.back() != '|') text += ' ';
            downAt = w.timeMs;
        } else if (w.value == ptt && downAt >= 0) {
            pattern += (w.timeMs - downAt) >= 2 * unitMs ? '-' : '.';
            downAt = -1;
            upAt = w.timeMs;
        } else if (w.value == idle) {
            endCharacter();
            if (!text.empty() && text.back() != '|') text += '|';
            upAt = -1;
        }
    }
    endCharacter();
    return text;
}

inline std::string heardText(const platform::SimBackend& sim, long unitMs, int hz) {
    long on = -1;
    // The tone edges become key-down and key-up writes at their times.
    platform::SimBackend edges;
    struct Edge {
        long t;
        uint8_t v;
    };
    std::vector<Edge> list;
    for (const auto& tone : sim.tones()) {
        if (tone.hz == hz && on < 0) {
            on = tone.timeMs;
            list.push_back({tone.timeMs, 3});
        } else if (tone.hz == 0 && on >= 0) {
            on = -1;
            list.push_back({tone.timeMs, 2});
        }
    }
    for (const Edge& e : list) {
        edges.delay(static_cast<int>(e.t - edges.now()));
        edges.portWrite(1, e.v);
    }
    return keyedText(edges, unitMs);
}

}  // namespace test
