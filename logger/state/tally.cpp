/*
 * Keeps running totals for logged contacts. A contact first goes through count(), which adds it to
 * the QSO counters, the operating minutes and the worked table. Unless the table already has it on
 * that band and mode, scoreArea() then adds points and perhaps a multiplier. The worked table is a
 * sorted vector searched by halving. Between beginBatch() and endBatch() new entries instead
 * gather unsorted at its end, found through a hash, until one merge restores the order.
 */
#include "logger/state/tally.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>

#include "logger/state/configuration.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// The slots of a batch: at least twice the entries it can add, so that a probe soon finds
// an empty one, and a power of two, so that a hash is cut to a slot by a mask.
constexpr size_t batchSlotCount = std::bit_ceil(2 * static_cast<size_t>(workedContactLimit));

// The points of a contact with the worked area, by the own station's analysis.
int pointsOf(const OwnStation& own, const CallAnalysis& worked) {
    // The own station's place decides first: inside the home area the worked station's class gives
    // 1 or 2, whatever its area. From outside, a home-area station gives 10 or 20 by the own
    // class, and other contacts give 1.
    if (own.inHomeArea) return worked.pointsClass == '1' ? 1 : 2;
    if (worked.inHomeArea) return own.pointsClass == '1' ? 10 : 20;
    return 1;
}

// A key's 10 characters as two numbers that order as the characters do, taken unsigned:
// a probe of the table compares them without a call.
struct OrderedKey {
    uint64_t first;
    uint16_t last;
    // The defaulted comparison goes through the members in declaration order, so `first` has to
    // stay ahead of `last`.
    auto operator<=>(const OrderedKey&) const = default;
};
// The key must have at least 10 characters, as both copies read without a length check.
OrderedKey orderedKey(std::string_view key) {
    static_assert(WorkedKey::width == 10);
    OrderedKey k;
    std::memcpy(&k.first, key.data(), sizeof k.first);
    std::memcpy(&k.last, key.data() + sizeof k.first, sizeof k.last);
    // On a little-endian machine the first character would land in the lowest byte; swapping makes
    // it the most significant, so "A9" still orders before "B1".
    if constexpr (std::endian::native == std::endian::little) {
        k.first = __builtin_bswap64(k.first);
        k.last = __builtin_bswap16(k.last);
    }
    return k;
}

}  // namespace

// The callsign is cut to 10 before the entry is built, so that a longer one can't run into the
// flag places.
WorkedEntry workedEntry(std::string_view callsign, char mark) {
    WorkedEntry entry(callsign.substr(0, WorkedKey::width));
    entry.set(WorkedEntry::width - 1, mark);
    return entry;
}

// A dupe still counts as a QSO, in the rate and in the operating time; the result tells add()
// whether to go on to points and multiplier.
ContactScore Tally::count(const QsoRecord& contact, bool inRate) {
    const int band = contact.bandIndex();
    const int mode = static_cast<int>(contact.modeIndex());
    ++bandStats_[band - 1][mode - 1];
    ++totalStats_[mode - 1];
    // Slot 0 means startMinute() has not run yet, so there is no minute to count the contact
    // under.
    if (inRate && rateSlot_ > 0) ++rateSlots_[rateSlot_ - 1];
    accountOperatingTime(contact.time, band);
    ContactScore score;
    score.dupe = recordWorked(contact.call.word(), workedColumnOf(band, contact.modeIndex()));
    return score;
}

// Without an area the contact keeps 0 points and a blank label. With one, points are added each
// time, but the multiplier label is given just once per area and band.
void Tally::scoreArea(int band, const CallAnalysis& area, ContactScore& score) {
    if (area.areaIndex == 0) return;
    assert(area.areaIndex > 0 && area.areaIndex <= maxAreas);
    score.points = pointsOf(own_, area);
    bandStats_[band - 1][2] += score.points;
    totalStats_[2] += score.points;
    // Areas count from 1 and the array has maxAreas + 1 rows, so the index is used as it is; bands
    // are shifted to start at 0.
    bool& marked = multWorked_[area.areaIndex][band - 1];
    if (!marked) {
        marked = true;
        score.newMultText = area.areaPrefix;
    }
}

// Entries are copied in their present order, so the new table is sorted if this one is. Entries
// without "*" came from contacts and are left out, to be added again by the rescoring.
Tally Tally::fresh() const {
    Tally tally;
    tally.own_ = own_;
    tally.rateSlots_ = rateSlots_;
    tally.rateSlot_ = rateSlot_;
    tally.qsoRate_ = qsoRate_;
    tally.workedTable_.reserve(workedTable_.size());
    for (const WorkedEntry& entry : workedTable_)  // the known stations, their flags unmarked
        if (entry[WorkedEntry::width - 1] == '*')
            tally.workedTable_.push_back(workedEntry(workedKey(entry), '*'));
    return tally;
}

// Searches rely on the order asserted here. The whole table is replaced, along with the flags of
// contacts worked so far.
void Tally::setKnownStations(std::vector<WorkedEntry> entries) {
    assert(std::is_sorted(entries.begin(), entries.end()));
    workedTable_ = std::move(entries);
}

int Tally::startMinute(int slot) {
    assert(slot >= 1 && slot <= static_cast<int>(rateSlots_.size()));
    rateSlot_ = slot;
    int sum = 0;
    for (int contacts : rateSlots_) sum += contacts;
    // Contacts in ten minutes times 6 give the hourly rate: 12 contacts make 72. The sum is taken
    // before the slot is emptied, so its old count is still in it.
    qsoRate_ = sum * 6;
    rateSlots_[slot - 1] = 0;
    return qsoRate_;
}

// The table must be sorted at this point: its present length marks the part that sortedPlace() may
// go on searching during the batch.
void Tally::beginBatch() {
    batching_ = true;
    batchSlots_.assign(batchSlotCount, 0);
    sortedEntries_ = workedTable_.size();
}

void Tally::endBatch() {
    if (!batching_) return;
    batching_ = false;
    batchSlots_ = {};
    // The added entries' callsigns are in no other entry: their keys alone order them.
    const auto added = workedTable_.begin() + static_cast<std::ptrdiff_t>(sortedEntries_);
    const auto byKey = [](const WorkedEntry& a, const WorkedEntry& b) {
        return orderedKey(workedKey(a)) < orderedKey(workedKey(b));
    };
    // The part before `added` is still in order, since a batch changes only flags there and never
    // a key. Sorting the tail alone and merging is then enough.
    std::sort(added, workedTable_.end(), byKey);
    std::inplace_merge(workedTable_.begin(), added, workedTable_.end(), byKey);
}


// When the key is missing, the position is the last one probed, which can be one short of the
// insertion place; recordWorked() corrects that.
std::pair<int, bool> Tally::sortedPlace(const WorkedKey& key, int sorted) const {
    const auto& table = workedTable_;
    const OrderedKey wanted = orderedKey(key.view());
    int position = sorted + 1;
    // A key beyond the last entry skips the search and goes at the end, as does one for an empty
    // table.
    if (sorted > 0 && wanted <= orderedKey(workedKey(table[static_cast<size_t>(sorted - 1)]))) {
        int low = 1, high = sorted;
        while (low <= high) {
            position = (low + high) / 2;
            const auto order = orderedKey(workedKey(table[static_cast<size_t>(position - 1)])) <=> wanted;
            if (order == 0) return {position, true};
            if (order > 0)
                high = position - 1;
            else
                low = position + 1;
        }
    }
    return {position, false};
}

// Linear probing, wrapping at the end by the mask. It stops because at most 6000 entries are added
// to 16384 slots, so an empty one remains.
uint32_t& Tally::batchSlot(const WorkedKey& key) {
    const size_t mask = batchSlots_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(key.view()) & mask;; at = (at + 1) & mask) {
        uint32_t& slot = batchSlots_[at];
        if (slot == 0 || workedKey(workedTable_[slot - 1]) == key.view()) return slot;
    }
}

// Flags are indexed from 0: CW on band 1 is column 11, so flag 10, right after the callsign. A
// station-list entry is found like a worked one but is no dupe until its flag is set.
bool Tally::recordWorked(std::string_view callsign, int workedColumn) {
    auto& table = workedTable_;
    const WorkedKey key(callsign);
    const int count = static_cast<int>(table.size());
    const size_t flag = static_cast<size_t>(workedColumn - 1);
    auto mark = [&](size_t at) {
        const bool dupe = table[at][flag] == '1';
        table[at].set(flag, '1');
        return dupe;
    };
    auto added = [&] {
        WorkedEntry entry = workedEntry(key.view(), ' ');
        entry.set(flag, '1');
        return entry;
    };
    if (batching_) {
        // The reference stays valid across the push_back below, which can move the table but not
        // the slots.
        uint32_t& slot = batchSlot(key);
        if (slot != 0) return mark(slot - 1);
        if (const auto [position, found] = sortedPlace(key, static_cast<int>(sortedEntries_)); found)
            return mark(static_cast<size_t>(position - 1));
        // With no room left the contact gets no entry and is reported as new, so it is still
        // scored.
        if (count >= workedContactLimit || platform::largestFreeBlock() < workedEntryBytes)
            return false;
        table.push_back(added());
        slot = static_cast<uint32_t>(table.size());
        return false;
    }
    auto [position, found] = sortedPlace(key, count);
    if (found) return mark(static_cast<size_t>(position - 1));
    if (count >= workedContactLimit || platform::largestFreeBlock() < workedEntryBytes)
        return false;
    // With A, C, E in the table, a search for B ends on A at 1 and moves to 2, while D ends on E
    // at 3 and stays.
    if (position <= count && key.view() > workedKey(table[position - 1])) ++position;
    table.insert(table.begin() + (position - 1), added());
    return false;
}

// A contact at a later minute adds the time since the last one to that one's band, at most
// ten minutes; the contest day runs from noon to noon.
void Tally::accountOperatingTime(std::string_view time, int band) {
    std::array<char, 4> t{' ', ' ', ' ', ' '};  // hhmm, blank padded
    time.copy(t.data(), t.size());
    const long hour = fieldNumber(std::string_view(t.data(), 2));
    const long minute = fieldNumber(std::string_view(t.data() + 2, 2));
    // Hours before noon belong to the following day: 12:00 is minute 720, 00:00 is 1440 and 11:59
    // is 2159, so midnight makes no backward step.
    const int contestMinute = static_cast<int>(60 * (hour < 12 ? hour + 24 : hour) + minute);
    const int gap = contestMinute - lastAccountedMinute_;
    const bool first = lastAccountedBand_ == 0;
    if (!first && gap > 0) {
        const int added = std::min(gap, 10);
        bandMinutes_[lastAccountedBand_ - 1] += added;
        totalMinutes_ += added;
    }
    lastAccountedBand_ = band;
    // An earlier time changes the band but not the minute, so no stretch is counted twice: after
    // 12:05 and 12:03, a contact at 12:08 adds 3 minutes, not 5.
    if (first || gap >= 0) lastAccountedMinute_ = contestMinute;
}

}  // namespace tavrix
