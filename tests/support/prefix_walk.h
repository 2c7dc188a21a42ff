#pragma once
// The prefix rule as a plain walk, the reference for the indexed lookup: the first line from
// `firstLine` on with a prefix the text begins with, over every line of the table read.
#include <set>
#include <string>
#include <string_view>

#include "logger/scoring/prefix_table.h"
#include "logger/state/contest_state.h"

namespace test {

inline int walkPrefixLines(std::string_view text, int firstLine) {
    const auto& table = tavrix::tables().prefixTable;
    for (int line = firstLine; line <= static_cast<int>(table.size()); ++line) {
        bool found = tavrix::forEachPrefix(table[line - 1], [text](std::string_view prefix) {
            return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
        });
        if (found) return line;
    }
    return 0;
}

// Texts to look up in the table read: every prefix of every line alone, shortened, and
// with a callsign's tail; every one- and two-character text; and texts of no prefix.
inline std::set<std::string> lookupTexts() {
    std::set<std::string> texts = {"", "1", "Z", "ZZZZZZ", "/", " ", "qrp", "abc"};
    for (const std::string& line : tavrix::tables().prefixTable) {
        tavrix::forEachPrefix(line, [&](std::string_view prefix) {
            const std::string p(prefix);
            texts.insert(p);
            texts.insert(p + "1ABC");
            texts.insert(p + "Z");
            if (!p.empty()) texts.insert(p.substr(0, p.size() - 1));
            return false;
        });
    }
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char a : alphabet) {
        texts.insert(std::string(1, a));
        for (char b : alphabet) texts.insert(std::string{a, b} + "1A");
    }
    return texts;
}

}  // namespace test
