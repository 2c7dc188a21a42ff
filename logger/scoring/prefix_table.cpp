#include "logger/scoring/prefix_table.h"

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

void indexPrefixTable() {
    Tables& t = tables();
    t.prefixIndex.clear();
    for (int line = 1; line <= static_cast<int>(t.prefixTable.size()); ++line) {
        forEachPrefix(t.prefixTable[line - 1], [&](std::string_view prefix) {
            if (!prefix.empty()) t.prefixIndex.push_back({std::string(prefix), line});
            return false;
        });
    }
    std::sort(t.prefixIndex.begin(), t.prefixIndex.end(), [](const auto& a, const auto& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.line < b.line;
    });
    t.indexedLines = t.prefixTable.size();
}

int firstLineWithPrefix(std::string_view text, int firstLine) {
    const Tables& t = tables();
    if (t.indexedLines != t.prefixTable.size()) indexPrefixTable();  // lines set without loading
    const auto& index = t.prefixIndex;
    int best = 0;
    // Prefixes are at most 4 characters: each beginning of the text is looked up.
    for (size_t length = 1; length <= std::min<size_t>(text.size(), 4); ++length) {
        const std::string_view key = text.substr(0, length);
        // The first entry of this prefix on `firstLine` or after it.
        const auto before = [firstLine](const Tables::PrefixLine& entry, std::string_view k) {
            const int order = std::string_view(entry.prefix).compare(k);
            return order != 0 ? order < 0 : entry.line < firstLine;
        };
        const auto at = std::lower_bound(index.begin(), index.end(), key, before);
        if (at != index.end() && at->prefix == key && (best == 0 || at->line < best))
            best = at->line;
    }
    return best;
}

std::string areaName(std::string_view line) {
    std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view();
    return std::string(text.substr(0, text.find(',')));
}

}  // namespace tavrix
