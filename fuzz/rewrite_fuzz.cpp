// The log rewrite from any in-memory log (records made of the input's bytes, but the line
// end that no field can hold): it ends, and the log on disk is the in-memory log written
// out, line by line, 87 columns each.
#include "fuzz/fuzz_folder.h"
#include "logger/editor/log_rewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadStation(fuzz::freshRun());
    const std::string_view input = fuzz::textOf(data, size);
    constexpr size_t recordSize = 39;  // date to received number
    for (size_t at = 0; at + recordSize <= input.size() && tavrix::logBook().records().size() < 200;
         at += recordSize) {
        std::string r(input.substr(at, recordSize));
        std::replace(r.begin(), r.end(), '\n', ' ');
        tavrix::QsoRecord record;
        record.date = r.substr(0, 10);  // NOLINT: each field from its place
        record.band = r.substr(10, 3);
        record.mode = r.substr(13, 2);
        record.time = r.substr(15, 4);
        record.call = r.substr(19, 12);
        record.sent = r.substr(31, 4);
        record.received = r.substr(35, 4);
        tavrix::logBook().add(record);
    }
    tavrix::rewriteLog(tavrix::logBook(), tavrix::tally());
    if (!fuzz::logIsTheInMemoryLog(tavrix::logBook().records(), true)) __builtin_trap();
    return 0;
}
