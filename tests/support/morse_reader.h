#pragma once
// Reads back what was keyed on the key port of the sim backend: the letters, a blank for a
// word gap, "|" where the port went idle (PTT off).
#include <map>
#include <string>

#include "platform/sim/sim_backend.h"

namespace test {

inline std::string keyedText(const platform::SimBackend& sim, long unitMs, uint8_t keyDown = 3,
                             uint8_t ptt = 2, uint8_t idle = 0) {
    static const std::map<std::string, char> letters = [] {
        const char* patterns[] = {".-", "-...", "-.-.", "-..", ".", "..-.", "--.", "....", "..",
                                  ".---", "-.-", ".-..", "--", "-.", "---", ".--.", "--.-", ".-.",
                                  "...", "-", "..-", "...-", ".--", "-..-", "-.--", "--.."};
        const char* digits[] = {"-----", ".----", "..---", "...--", "....-",
                                ".....", "-....", "--...", "---..", "----."};
        std::map<std::string, char> m;
        for (int i = 0; i < 26; ++i) m[patterns[i]] = static_cast<char>('A' + i);
        for (int i = 0; i < 10; ++i) m[digits[i]] = static_cast<char>('0' + i);
        m["-..-."] = '/';
        m["..--.."] = '?';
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

}  // namespace test
