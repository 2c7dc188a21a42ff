#pragma once
// What the logged contacts add up to: QSOs and points per band and in total, the multipliers
// worked, the worked-calls table that finds dupes, the operating minutes and the QSO rate.
// One operation scores a contact into it and returns its score: nothing else changes a
// count. A rescoring builds a fresh tally and puts it in place of this one.
#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "logger/state/bounded_text.h"
#include "logger/state/qso_record.h"
#include "logger/state/tables.h"

namespace tavrix {

constexpr int maxAreas = 400;  // lines of DXCC.lst
constexpr int workedTableCapacity = 7000;  // station-list entries included
constexpr int workedContactLimit = 6000;   // a contact adds an entry only below this
// The memory one more worked-table entry is counted at: its 23 characters, to a whole word.
constexpr long workedEntryBytes = 24;

// One worked-table entry, held in place in the table: the callsign padded to 10 (its key),
// twelve band-and-mode flags ('1' where worked), and '*' for a station-list entry, else
// blank. Entries order as their texts do.
using WorkedEntry = FixedText<23>;
static_assert(std::is_trivially_copyable_v<WorkedEntry>);
// The callsign key of an entry: a callsign cut or padded to 10.
using WorkedKey = FixedText<10>;
inline std::string_view workedKey(const WorkedEntry& entry) {
    return entry.view().substr(0, WorkedKey::width);
}

// The flag place of a band and mode inside a worked-table entry (11..22, 1-based).
constexpr int workedColumnOf(int band, Mode mode) {
    assert(band >= 1 && band <= bandCount && (mode == Mode::Cw || mode == Mode::Ssb));
    return static_cast<int>(mode) + 2 * band + 8;
}

// What the analysis of a worked callsign finds.
struct CallAnalysis {
    int areaIndex = 0;  // the line of the prefix table; 0: no area
    char pointsClass = '1';
    Text<4> areaPrefix = "    ";
    bool inHomeArea = false;
    // A Russian callsign without a digit: no area, and the analysis has no class or label
    // of its own (the operator's last analysis keeps the ones it had).
    bool withoutDigit = false;
};

// The score of one contact: its points and its multiplier label.
struct ContactScore {
    bool dupe = false;  // worked before on the band and mode
    int points = 0;
    Text<4> newMultText = "    ";
};

// The own station's analysis, by which the points of a contact are given.
struct OwnStation {
    bool inHomeArea = false;
    char pointsClass = '1';
};

// Score counters: CW QSOs, SSB QSOs, points, and a fourth kept only to be cleared.
using Counters = std::array<long, 4>;

class Tally {
  public:
    // The contact counted on its band and mode and, unless it is a dupe, scored for the
    // worked area that `analyse()` gives (asked for only then); its operating time
    // accounted; with `inRate`, counted in the QSO rate.
    template <class Analyse>
    ContactScore add(const QsoRecord& contact, Analyse analyse, bool inRate) {
        ContactScore score = count(contact, inRate);
        if (!score.dupe) scoreArea(contact.bandIndex(), analyse(), score);
        return score;
    }
    ContactScore add(const QsoRecord& contact, const CallAnalysis& area, bool inRate) {
        return add(contact, [&area] { return area; }, inRate);
    }

    // Many contacts counted in a row, as when a log is read or scored again: the entries
    // they add are looked up by a hash, and sorted and merged into the table once at the
    // end, not kept sorted entry by entry. Nothing reads the table between the two.
    void beginBatch();
    void endBatch();

    // A tally with nothing scored, for scoring the log again: the own station, the
    // station-list entries (unmarked) and the QSO rate stay.
    Tally fresh() const;
    void setOwnStation(OwnStation own) { own_ = own; }
    // The known stations (sorted entries marked "*") in place of the worked table.
    void setKnownStations(std::vector<WorkedEntry> entries);

    // A new clock minute in slot 1..10: the QSO rate of the last ten minutes, and the
    // slot emptied for the minute that begins.
    int startMinute(int slot);
    int currentRateSlot() const { return rateSlot_; }

    const OwnStation& ownStation() const { return own_; }
    const Counters& bandCounters(int band) const { return bandStats_[band - 1]; }
    const Counters& totals() const { return totalStats_; }
    int bandMinutes(int band) const { return bandMinutes_[band - 1]; }
    int totalMinutes() const { return totalMinutes_; }
    int qsoRate() const { return qsoRate_; }
    bool multWorked(int area, int band) const {
        assert(area >= 0 && area <= maxAreas && band >= 1 && band <= bandCount);
        return multWorked_[area][band - 1];
    }
    // Worked and known callsigns: sorted entries.
    const std::vector<WorkedEntry>& workedTable() const { return workedTable_; }

  private:
    ContactScore count(const QsoRecord& contact, bool inRate);
    void scoreArea(int band, const CallAnalysis& area, ContactScore& score);
    // Marks the callsign worked at the flag place; true when it already was (a dupe).
    bool recordWorked(std::string_view callsign, int workedColumn);
    // The place of the callsign's entry among the first `sorted` entries (from 1), or where
    // it would go, and whether it is there.
    std::pair<int, bool> sortedPlace(const WorkedKey& key, int sorted) const;
    // While batching: the slot of the key among the entries added, which holds its place
    // in the table + 1, or 0 where an entry for it is to go.
    uint32_t& batchSlot(const WorkedKey& key);
    void accountOperatingTime(std::string_view time, int band);

    OwnStation own_;
    std::array<Counters, bandCount> bandStats_{};
    Counters totalStats_{};
    std::array<std::array<bool, bandCount>, maxAreas + 1> multWorked_{};
    std::vector<WorkedEntry> workedTable_;
    // While batching: the entries added after the sorted ones, open-addressed by a hash of
    // their key in one block, so that an entry added costs no allocation of its own.
    std::vector<uint32_t> batchSlots_;
    size_t sortedEntries_ = 0;
    bool batching_ = false;
    std::array<int, bandCount> bandMinutes_{};
    int totalMinutes_ = 0;
    int lastAccountedBand_ = 0;  // 0: none yet
    int lastAccountedMinute_ = 0;
    std::array<int, 10> rateSlots_{};  // contacts per clock minute over the last ten
    int rateSlot_ = 0;                 // the slot of the minute now; 0 before the clock runs
    int qsoRate_ = 0;
};

// The entry of a callsign: cut or padded to 10, twelve blank flags, and the mark.
WorkedEntry workedEntry(std::string_view callsign, char mark);

}  // namespace tavrix
