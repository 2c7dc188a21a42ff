#pragma once
// The worked-calls table: sorted entries of a callsign padded to 10, twelve band-and-mode
// flags and "*" for a station-list entry. It answers whether a contact is a dupe and which
// known callsigns match a typed one; the check area (screen room) shows the answers.
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "logger/state/qso_record.h"

namespace tavrix {

constexpr int workedTableCapacity = 7000;  // station-list entries included
constexpr int workedContactLimit = 6000;   // a contact adds an entry only below this

// The flag place of a band and mode inside an entry (11..22, 1-based).
constexpr int workedColumnOf(int band, Mode mode) {
    assert(band >= 1 && band <= bandCount && (mode == Mode::Cw || mode == Mode::Ssb));
    return static_cast<int>(mode) + 2 * band + 8;
}

// Marks `callsign` worked at `workedColumn`; true when it already was (a dupe). A full
// table or short memory records nothing.
bool recordWorked(std::string_view callsign, int workedColumn);
// The entry is marked at `workedColumn`.
bool workedAt(const std::string& entry, int workedColumn);

// The entries whose text holds `typed` starting at one of their first 9 characters, in
// table order, and the entry of the callsign itself when there is one.
struct PartialMatches {
    std::vector<const std::string*> entries;
    const std::string* same = nullptr;
};
PartialMatches partialMatches(std::string_view typed);

// The latest logged contact whose callsign's first 10 characters are `key` on the band
// and mode; none: nullptr.
const QsoRecord* latestContact(std::string_view key, int band, Mode mode);

// The entry text of a callsign: padded to 10, twelve blank flags, and the mark.
std::string workedEntry(std::string_view callsign, char mark);
// Before the log is scored again: the station-list entries stay, unmarked; the rest go.
void keepStationListOnly();

}  // namespace tavrix
