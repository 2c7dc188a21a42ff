/*
 * Turns station events into text and back. An event is a fixed first line followed by "name:
 * value" lines, the last one also ended by a line break. encodeEvent() writes the fields its kind
 * calls for, and decodeEvent() accepts exactly that set, checking form, names and numbers before
 * it returns an event. A contact travels as one fixed-width record, so recordText() and recordOf()
 * have to agree on its layout. Two further helpers derive a network name from a contest title and
 * a serial number from a sent exchange.
 */
#include "logger/station/station_events.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavrix {
namespace {

constexpr std::string_view magic = "tavrix-station 1";
constexpr size_t recordWidth = QsoRecord::textWidth + 5;  // with the frequency

// Indexed by the value of StationEvent::Kind in both directions, so the order here must follow
// that enumeration.
constexpr std::array<std::string_view, 4> kindNames = {"add", "replace", "erase", "station"};

std::string recordText(const QsoRecord& r) { return r.unscored().text() + r.frequency.str(); }

// Accepts codes 32 to 126, which keeps line breaks and other control characters out of fields.
bool printable(std::string_view text) {
    for (unsigned char c : text)
        if (c < 32 || c > 126) return false;
    return true;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Columns are found by position alone, so a text of any other length is refused before it is cut
// up.
std::optional<QsoRecord> recordOf(std::string_view text) {
    if (text.size() != recordWidth || !printable(text)) return std::nullopt;
    QsoRecord r;
    size_t at = 0;
    auto take = [&](auto& field) {
        field = text.substr(at, field.width);
        at += field.width;
    };
    // The order must be that of the record's text, with the frequency last. Points and multiplier
    // are read too, because each take() moves the position on to the next field.
    take(r.date), take(r.band), take(r.mode), take(r.time), take(r.call), take(r.sent), take(r.received);
    take(r.points), take(r.mult), take(r.frequency);
    // Beyond the layout, a record needs digits in the first four places of the date and throughout
    // the time, and a callsign.
    if (!allDigits(r.date.view().substr(0, 4)) || !allDigits(r.time.view()) || r.call.blank()) return std::nullopt;
    return r.unscored();
}

// "name: value" lines into their values, each name once.
struct Fields {
    // These are views into the text being decoded and hold only as long as it does.
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    std::optional<std::string_view> get(std::string_view name) const {
        for (const auto& [n, v] : lines)
            if (n == name) return v;
        return std::nullopt;
    }
};

// Fifteen digits at most keep the sum far below the limit of 64 bits, so it can't overflow. Empty
// text is no number, and leading zeros are allowed: "007" gives 7.
std::optional<uint64_t> numberOf(std::string_view text) {
    if (!allDigits(text) || text.size() > 15) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) n = n * 10 + static_cast<uint64_t>(c - '0');
    return n;
}

// "NAME-SEQUENCE" into its parts.
std::optional<std::pair<std::string_view, uint64_t>> splitId(std::string_view id) {
    // Names may contain dashes themselves, so the last one divides: "RIG-2-15" is number 15 of
    // "RIG-2".
    const size_t dash = id.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto sequence = numberOf(id.substr(dash + 1));
    // Sequences start at 1; a 0 is refused like a missing number.
    if (!validStationName(id.substr(0, dash)) || !sequence || *sequence == 0) return std::nullopt;
    return std::make_pair(id.substr(0, dash), *sequence);
}

}  // namespace

std::string StationEvent::eventId(std::string_view station, uint64_t sequence) {
    return std::string(station) + "-" + std::to_string(sequence);
}

// The result has 1 to 32 characters of the set allowed for station names, so it passes as a
// contest name. Different titles can meet in one name, as "A B" and "A_B" do.
std::string streamName(std::string_view title) {
    std::string name;
    // Trailing blanks are dropped first: "SPRING CUP 2  " becomes "SPRING_CUP_2". For a blank
    // title the search gives npos, which plus 1 is 0, leaving nothing and so the default name.
    for (char c : title.substr(0, title.find_last_not_of(' ') + 1)) {
        if (name.size() == 32) break;
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        name += keep ? c : '_';
    }
    return name.empty() ? "tavrix" : name;
}

// Reads the first word of the sent exchange: "  017 " gives 17. A blank exchange or a word that
// isn't all digits gives 0.
int sentSerial(const QsoRecord& record) {
    std::string_view sent = record.sent.view();
    // In a blank exchange the search gives npos; the minimum turns that into removing the whole
    // text rather than more than there is.
    sent.remove_prefix(std::min(sent.size(), sent.find_first_not_of(' ')));
    const auto n = numberOf(sent.substr(0, sent.find(' ')));
    return n ? static_cast<int>(*n) : 0;
}

// Fields here and the counts expected in decodeEvent() go together: a field added to one side
// alone makes events be refused.
std::string encodeEvent(const StationEvent& e) {
    std::string text(magic);
    // The line break goes before each field, closing the line above it; the one added at the
    // return closes the last.
    auto line = [&](std::string_view name, std::string_view value) {
        text += '\n';
        text += name;
        text += ": ";
        text += value;
    };
    line("kind", kindNames[static_cast<size_t>(e.kind)]);
    line("event", e.id());
    line("station", e.station);
    line("contest", e.contest);
    line("band", std::to_string(e.band));
    line("mode", e.mode == Mode::Cw ? "CW" : "PH");
    if (e.kind != StationEvent::Kind::Station) line("contact", e.contact);
    if (e.kind == StationEvent::Kind::Add || e.kind == StationEvent::Kind::Replace) line("record", recordText(e.record));
    if (e.kind == StationEvent::Kind::Add && e.alone) line("numbered", "alone");
    return text + '\n';
}

// `why` is set only on refusal. Checks run from the form of the text to the meaning of its fields,
// and the first that fails gives the reason.
std::optional<StationEvent> decodeEvent(std::string_view bytes, std::string& why) {
    auto refuse = [&](std::string reason) -> std::optional<StationEvent> {
        why = std::move(reason);
        return std::nullopt;
    };
    if (bytes.size() > 1024) return refuse("too long");
    // A text cut off inside a line lacks its final line break and stops here; one cut between
    // lines is caught later by its missing fields.
    if (bytes.empty() || bytes.back() != '\n') return refuse("not a whole event");
    bytes.remove_suffix(1);
    Fields fields;
    bool first = true;
    while (true) {
        const size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (first) {
            if (line != magic) return refuse("not a station event");
            first = false;
        } else {
            // The first ": " divides the line, so a value may contain another one.
            const size_t colon = line.find(": ");
            if (colon == std::string_view::npos || !printable(line)) return refuse("a line out of form");
            const std::string_view name = line.substr(0, colon);
            // Unknown names are stored as well, for the count of fields below to catch.
            if (fields.get(name)) return refuse("a field twice");
            fields.lines.emplace_back(name, line.substr(colon + 2));
        }
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    StationEvent e;
    const auto kind = fields.get("kind");
    if (!kind) return refuse("no kind");
    size_t k = 0;
    while (k < kindNames.size() && kindNames[k] != *kind) ++k;
    if (k == kindNames.size()) return refuse("an unknown kind");
    e.kind = static_cast<StationEvent::Kind>(k);
    const auto station = fields.get("station"), contest = fields.get("contest"), id = fields.get("event");
    if (!station || !validStationName(*station)) return refuse("no station name");
    if (!contest || !validStationName(*contest)) return refuse("no contest name");
    e.station = *station;
    e.contest = *contest;
    const auto parts = id ? splitId(*id) : std::nullopt;
    // The station is named twice, in its own field and within the event id, and the two must
    // match.
    if (!parts || parts->first != e.station) return refuse("an event id not of its station");
    e.sequence = parts->second;
    const auto band = fields.get("band"), mode = fields.get("mode");
    const auto bandNumber = band ? numberOf(*band) : std::nullopt;
    // The range is checked on the full number, before it is narrowed to int.
    if (!bandNumber || *bandNumber < 1 || *bandNumber > bandCount) return refuse("no band");
    e.band = static_cast<int>(*bandNumber);
    if (!mode || (*mode != "CW" && *mode != "PH")) return refuse("no mode");
    e.mode = *mode == "CW" ? Mode::Cw : Mode::Ssb;
    const auto numbered = fields.get("numbered");
    if (numbered && (*numbered != "alone" || e.kind != StationEvent::Kind::Add)) return refuse("fields that do not belong to its kind");
    e.alone = numbered.has_value();
    // Six fields are common to all kinds, the contact id makes seven and the record eight;
    // "numbered" adds one. An unknown field in place of a missing one keeps the count right, but
    // then the missing one is refused where it is asked for.
    const size_t expected = (e.kind == StationEvent::Kind::Station ? 6u : e.kind == StationEvent::Kind::Erase ? 7u : 8u) + e.alone;
    if (fields.lines.size() != expected) return refuse("fields that do not belong to its kind");
    if (e.kind == StationEvent::Kind::Station) return e;
    const auto contact = fields.get("contact");
    // For a replace or an erase the id may carry another station's name; it just has to be well
    // formed.
    if (!contact || !splitId(*contact)) return refuse("no contact id");
    e.contact = *contact;
    // A new contact takes the id of the event that adds it.
    if (e.kind == StationEvent::Kind::Add && e.contact != e.id()) return refuse("a new contact under another id");
    if (e.kind == StationEvent::Kind::Erase) return e;
    const auto record = fields.get("record");
    const auto r = record ? recordOf(*record) : std::nullopt;
    if (!r) return refuse("no whole contact");
    e.record = *r;
    return e;
}

}  // namespace tavrix
