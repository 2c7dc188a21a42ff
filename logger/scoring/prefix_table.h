#pragma once
// DXCC.lst: one area per line, its points class and its callsign prefixes.
#include <algorithm>
#include <string>
#include <string_view>

namespace tavrix {

// Loads the lines of DXCC.lst (at most 400); false when the file is missing.
bool loadPrefixTable();

// A line's prefixes, each cut to 4 characters, in the order they stand: the text from
// character 3 on (79 characters of it), each prefix ended by a comma, the list ending at
// a comma followed by a blank or at the last comma.
template <typename Visit>
bool forEachPrefix(std::string_view line, Visit visit) {
    std::string_view list = line.size() > 2 ? line.substr(2, 79) : std::string_view();
    for (;;) {
        size_t comma = list.find(',');
        if (comma == std::string_view::npos) return false;
        if (visit(list.substr(0, std::min<size_t>(comma, 4)))) return true;
        list.remove_prefix(comma + 1);
        if (list.empty() || list[0] == ' ' || list[0] == ',') return false;
    }
}

// Indexes the prefixes of the lines read (loadPrefixTable does it once they are read).
void indexPrefixTable();

// The first line from `firstLine` on (1-based) that has a prefix with which `text`
// begins: the line number, or 0. The same line as a walk over every line's prefixes.
int firstLineWithPrefix(std::string_view text, int firstLine);

// The area's name in the needed-on window: the line from character 3 up to its first comma.
std::string areaName(std::string_view line);

}  // namespace tavrix
