#pragma once
// The worked-calls table: sorted entries of a callsign padded to 10, twelve band-and-mode
// flags and "*" for a station-list entry. It answers whether a contact is a dupe and which
// known callsigns match a typed one; the check area (screen room) shows the answers.
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "logger/state/qso_record.h"
#include "logger/state/tally.h"

namespace tavrix {

// The entry is marked at `workedColumn`.
bool workedAt(const WorkedEntry& entry, int workedColumn);

// The entries whose text holds `typed` starting at one of their first 9 characters, in
// table order, and the entry of the callsign itself when there is one.
struct PartialMatches {
    std::vector<const WorkedEntry*> entries;
    const WorkedEntry* same = nullptr;
};
PartialMatches partialMatches(std::string_view typed);

// The latest logged contact whose callsign's first 10 characters are `key` on the band
// and mode; none: nullptr.
const QsoRecord* latestContact(std::string_view key, int band, Mode mode);

}  // namespace tavrix
