#include "logger/state/tally.h"

#include <algorithm>
#include <cassert>

#include "logger/state/configuration.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int entryBytes = 24;  // the heap block of one worked-table entry

std::string padded(std::string_view text, size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    return s + std::string(width - s.size(), ' ');
}

// The points of a contact with the worked area, by the own station's analysis.
int pointsOf(const OwnStation& own, const CallAnalysis& worked) {
    if (own.inHomeArea) return worked.pointsClass == '1' ? 1 : 2;
    if (worked.inHomeArea) return own.pointsClass == '1' ? 10 : 20;
    return 1;
}

}  // namespace

std::string workedEntry(std::string_view callsign, char mark) {
    return padded(callsign, 10) + std::string(12, ' ') + mark;
}

ContactScore Tally::count(const QsoRecord& contact, bool inRate) {
    const int band = contact.bandIndex();
    const int mode = static_cast<int>(contact.modeIndex());
    ++bandStats_[band - 1][mode - 1];
    ++totalStats_[mode - 1];
    if (inRate && rateSlot_ > 0) ++rateSlots_[rateSlot_ - 1];
    accountOperatingTime(contact.time, band);
    ContactScore score;
    score.dupe = recordWorked(contact.call.word(), workedColumnOf(band, contact.modeIndex()));
    return score;
}

void Tally::scoreArea(int band, const CallAnalysis& area, ContactScore& score) {
    if (area.areaIndex == 0) return;
    assert(area.areaIndex > 0 && area.areaIndex <= maxAreas);
    score.points = pointsOf(own_, area);
    bandStats_[band - 1][2] += score.points;
    totalStats_[2] += score.points;
    bool& marked = multWorked_[area.areaIndex][band - 1];
    if (!marked) {
        marked = true;
        score.newMultText = area.areaPrefix;
    }
}

Tally Tally::fresh() const {
    Tally tally;
    tally.own_ = own_;
    tally.rateSlots_ = rateSlots_;
    tally.rateSlot_ = rateSlot_;
    tally.qsoRate_ = qsoRate_;
    tally.workedTable_.reserve(workedTable_.size());
    for (const std::string& entry : workedTable_) {
        if (entry.size() < 23 || entry[22] != '*') continue;
        tally.workedTable_.push_back(entry);
        tally.workedTable_.back().replace(10, 12, 12, ' ');  // the flags unmarked
    }
    return tally;
}

void Tally::setKnownStations(std::vector<std::string> entries) {
    assert(std::is_sorted(entries.begin(), entries.end()));
    workedTable_ = std::move(entries);
}

int Tally::startMinute(int slot) {
    assert(slot >= 1 && slot <= static_cast<int>(rateSlots_.size()));
    rateSlot_ = slot;
    int sum = 0;
    for (int contacts : rateSlots_) sum += contacts;
    qsoRate_ = sum * 6;
    rateSlots_[slot - 1] = 0;
    return qsoRate_;
}

void Tally::beginBatch() {
    batching_ = true;
    batchIndex_.clear();
    sortedEntries_ = workedTable_.size();
}

void Tally::endBatch() {
    if (!batching_) return;
    batching_ = false;
    batchIndex_.clear();
    const auto added = workedTable_.begin() + static_cast<std::ptrdiff_t>(sortedEntries_);
    std::sort(added, workedTable_.end());
    std::inplace_merge(workedTable_.begin(), added, workedTable_.end());
}

std::pair<int, bool> Tally::sortedPlace(const std::string& key, int sorted) const {
    const auto& table = workedTable_;
    int position = sorted + 1;
    if (sorted > 0 && key <= table[static_cast<size_t>(sorted - 1)]) {
        int low = 1, high = sorted;
        while (low <= high) {
            position = (low + high) / 2;
            // An entry's first 10 characters are its callsign key: they alone order it
            // against the key.
            const int order = table[static_cast<size_t>(position - 1)].compare(0, 10, key);
            if (order == 0) return {position, true};
            if (order > 0)
                high = position - 1;
            else
                low = position + 1;
        }
    }
    return {position, false};
}

bool Tally::recordWorked(std::string_view callsign, int workedColumn) {
    auto& table = workedTable_;
    const std::string key = padded(callsign, 10);
    const int count = static_cast<int>(table.size());
    auto mark = [&](size_t at) {
        char& flag = table[at][workedColumn - 1];
        const bool dupe = flag == '1';
        flag = '1';
        return dupe;
    };
    if (batching_) {
        if (const auto known = batchIndex_.find(key); known != batchIndex_.end()) return mark(known->second);
        if (const auto [position, found] = sortedPlace(key, static_cast<int>(sortedEntries_)); found)
            return mark(static_cast<size_t>(position - 1));
        if (count >= workedContactLimit || platform::largestFreeBlock() < entryBytes) return false;
        batchIndex_.emplace(key, table.size());
        table.push_back(workedEntry(key, ' '));
        table.back()[workedColumn - 1] = '1';
        return false;
    }
    auto [position, found] = sortedPlace(key, count);
    if (found) return mark(static_cast<size_t>(position - 1));
    if (count >= workedContactLimit || platform::largestFreeBlock() < entryBytes) return false;
    if (position <= count && key > table[position - 1]) ++position;
    std::string entry = workedEntry(key, ' ');
    entry[workedColumn - 1] = '1';
    table.insert(table.begin() + (position - 1), entry);
    return false;
}

// A contact at a later minute adds the time since the last one to that one's band, at most
// ten minutes; the contest day runs from noon to noon.
void Tally::accountOperatingTime(std::string_view time, int band) {
    std::string t(time);
    t.resize(4, ' ');
    const long hour = fieldNumber(t.substr(0, 2));
    const long minute = fieldNumber(t.substr(2, 2));
    const int contestMinute = static_cast<int>(60 * (hour < 12 ? hour + 24 : hour) + minute);
    const int gap = contestMinute - lastAccountedMinute_;
    const bool first = lastAccountedBand_ == 0;
    if (!first && gap > 0) {
        const int added = std::min(gap, 10);
        bandMinutes_[lastAccountedBand_ - 1] += added;
        totalMinutes_ += added;
    }
    lastAccountedBand_ = band;
    if (first || gap >= 0) lastAccountedMinute_ = contestMinute;
}

}  // namespace tavrix
