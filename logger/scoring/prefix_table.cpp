#include "logger/scoring/prefix_table.h"

#include <algorithm>
#include <cstdint>

#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr size_t lineCapacity = 255;

}  // namespace

bool loadPrefixTable() {
    platform::TextFile file;
    if (file.open(platform::dataFile("DXCC.lst"), platform::TextFile::Mode::Read) != 0) return false;
    std::string line;
    while (static_cast<int>(tables().prefixTable.size()) < maxAreas && file.readLine(line, lineCapacity))
        tables().prefixTable.push_back(line);
    file.close();
    indexPrefixTable();
    return true;
}

namespace {

constexpr int lineBits = 24;  // below the prefix in an index entry

// The index entry of a prefix of at most 4 characters on line 0: its characters from the
// top byte down, then its length, so that entries of one prefix are together, by line.
uint64_t prefixKey(std::string_view prefix) {
    uint64_t key = 0;
    for (size_t i = 0; i < 4; ++i)
        key = key << 8 | (i < prefix.size() ? static_cast<unsigned char>(prefix[i]) : 0U);
    return (key << 8 | prefix.size()) << lineBits;
}

}  // namespace

void indexPrefixTable() {
    Tables& t = tables();
    t.prefixIndex.clear();
    for (int line = 1; line <= static_cast<int>(t.prefixTable.size()); ++line) {
        forEachPrefix(t.prefixTable[line - 1], [&](std::string_view prefix) {
            if (!prefix.empty()) t.prefixIndex.push_back(prefixKey(prefix) | static_cast<uint64_t>(line));
            return false;
        });
    }
    std::sort(t.prefixIndex.begin(), t.prefixIndex.end());
    size_t at = 0;
    for (size_t c = 0; c < t.prefixesFrom.size(); ++c) {
        while (at < t.prefixIndex.size() && (t.prefixIndex[at] >> 56) < c) ++at;
        t.prefixesFrom[c] = static_cast<uint32_t>(at);
    }
    t.indexedLines = t.prefixTable.size();
}

int firstLineWithPrefix(std::string_view text, int firstLine) {
    const Tables& t = tables();
    if (t.indexedLines != t.prefixTable.size()) indexPrefixTable();  // lines set without loading
    const auto& index = t.prefixIndex;
    constexpr uint64_t lineMask = (uint64_t{1} << lineBits) - 1;
    int best = 0;
    // Prefixes are at most 4 characters: each beginning of the text is looked up, for its
    // first entry on `firstLine` or after it.
    if (text.empty()) return 0;
    // Only the entries of the text's first character are looked through.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    const auto from = index.begin() + t.prefixesFrom[first], to = index.begin() + t.prefixesFrom[first + 1];
    const auto onLine = static_cast<uint64_t>(std::clamp(firstLine, 0, static_cast<int>(lineMask)));
    for (size_t length = 1; length <= std::min<size_t>(text.size(), 4); ++length) {
        const uint64_t key = prefixKey(text.substr(0, length));
        const auto at = std::lower_bound(from, to, key | onLine);
        if (at == to || (*at & ~lineMask) != key) continue;
        const int line = static_cast<int>(*at & lineMask);
        if (best == 0 || line < best) best = line;
    }
    return best;
}

std::string areaName(std::string_view line) {
    std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view();
    return std::string(text.substr(0, text.find(',')));
}

}  // namespace tavrix
