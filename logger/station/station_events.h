#pragma once
// The events through which the computers of a multi-operator station tell each other their
// contacts: a contact added, replaced or erased, and the station's band and mode. An event
// is a few lines of "name: value" text; a contact travels as its record's fixed-width
// characters, unscored, for each computer scores it into its own tally.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logger/state/qso_record.h"
#include "logger/state/station_config.h"
#include "logger/state/tables.h"

namespace tavrix {

struct StationEvent {
    enum class Kind { Add, Replace, Erase, Station };

    Kind kind = Kind::Station;
    std::string station;    // the computer that published it
    uint64_t sequence = 0;  // that computer's own count of its events, from 1
    std::string contact;    // the contact's id in the station: the event id of its Add
    std::string contest;
    int band = 1;           // the publishing computer's band and mode as it published
    Mode mode = Mode::Cw;
    QsoRecord record;       // Add and Replace: the contact, unscored
    bool alone = false;     // Add: its serial number was given without a claim (network gone)

    // Unique in the stream: the station's name and its sequence.
    std::string id() const { return eventId(station, sequence); }
    static std::string eventId(std::string_view station, uint64_t sequence);
};

// The contest's title as a stream name: other characters as '_', at most 32.
std::string streamName(std::string_view title);

std::string encodeEvent(const StationEvent& event);
// The event the bytes hold; none, with the reason in `why`, for bytes that are not a whole
// and well-formed event.
std::optional<StationEvent> decodeEvent(std::string_view bytes, std::string& why);

// The serial number a record sent: its sent field's digits; 0 when it holds no number.
int sentSerial(const QsoRecord& record);

}  // namespace tavrix
