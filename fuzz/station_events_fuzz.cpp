// The station network's events decoded from any bytes: nothing fails, an event decoded
// comes back the same through its encoding, and an engine that takes the bytes among a
// stream's events either refuses them with a notice or applies them, its book then the
// size its changes say.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "logger/station/station_events.h"
#include "logger/station/station_sync.h"
#include "platform/sim/sim_network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshRun();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto event = tavrix::decodeEvent(bytes, why);
    if (event) {
        const std::string again = tavrix::encodeEvent(*event);
        const auto second = tavrix::decodeEvent(again, why);
        if (!second || tavrix::encodeEvent(*second) != again) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    std::remove("FUZZ.net");
    platform::SimStream stream;
    platform::SimNetwork network([] { return 0L; }, stream);
    tavrix::StationSync sync(network, "FUZZ", event ? event->contest : "TEST", "FUZZ.net");
    tavrix::LogBook book;
    (void)sync.start(book);
    stream.append("fuzz", bytes);
    const tavrix::StationUpdate update = sync.poll(book, 2, tavrix::Mode::Cw);
    for (const tavrix::StationChange& change : update.changes)
        if (change.kind == tavrix::StationChange::Kind::Add) book.add(change.record);
    if (!update.changes.empty()) sync.applied(book);
    if (!event && update.notices.empty()) std::abort();
    return 0;
}
