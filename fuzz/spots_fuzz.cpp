// The cluster node's lines read on any bytes, each as a whole line and cut at each line end,
// and added to a spot table: nothing fails, a spot's callsign fits the callsign field and
// its text is printable.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "logger/cluster/spots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::textOf(data, size);
    tavrix::SpotTable table;
    size_t at = 0;
    for (;;) {
        const size_t end = bytes.find('\n', at);
        for (std::string_view line : {bytes, bytes.substr(at, end == std::string_view::npos ? end : end - at)}) {
            const tavrix::ClusterLine read = tavrix::readClusterLine(line);
            for (char c : read.text)
                if (c < ' ' || c > '~') std::abort();
            if (read.kind == tavrix::ClusterLine::Kind::Spot) {
                if (read.spot.call.empty() || read.spot.call.size() > tavrix::spotCallLength) std::abort();
                table.add(read.spot);
                (void)tavrix::spotKhzText(read.spot.hz);
            }
        }
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    table.ageOut(1, 0);
    if (!table.spots().empty()) std::abort();
    return 0;
}
