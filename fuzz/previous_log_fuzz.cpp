// The previous log read back at start, from any bytes: no line that begins like a contact
// is lost (each is a contact again or kept as it stood), and every regenerated contact line
// is 87 columns.
#include "fuzz/fuzz_folder.h"
#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadStation(fuzz::freshRun());
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::writeFile("DL1ABC.LOG", input);
    tavrix::NewLog newLog;
    tavrix::reloadPreviousLog(newLog, tavrix::tally(), tavrix::logBook());
    newLog.close(tavrix::stationFile(".old"));
    size_t before = 0, after = 0;
    for (const std::string& line : fuzz::linesOf(input))
        if (line.rfind("QSO:", 0) == 0 && line.size() <= 1000) ++before;
    for (const std::string& line : fuzz::linesOf(fuzz::readFile("DL1ABC.LOG"))) {
        if (line.rfind("QSO:", 0) != 0) continue;
        ++after;
        const bool kept =
            std::find(tavrix::logBook().damagedLines().begin(), tavrix::logBook().damagedLines().end(), line) !=
            tavrix::logBook().damagedLines().end();
        if (!kept && line.size() != 87) __builtin_trap();
    }
    if (after < before) __builtin_trap();
    return 0;
}
