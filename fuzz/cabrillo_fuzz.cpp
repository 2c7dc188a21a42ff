// logconv's Cabrillo QSO parsing and ADIF record writing on any line, as a header line too: it never fails.
#include "fuzz/fuzz_folder.h"
#include "logconv/cabrillo_qso.h"

#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line = fuzz::textOf(data, size);
    logconv::LogFacts facts;
    logconv::readHeaderLine(facts, line);
    std::string adif;
    logconv::writeAdifHeaderStart(adif);
    logconv::closeAdifHeader(adif, "IN.LOG");
    if (std::optional<logconv::ParsedQso> qso = logconv::parseCabrilloQso(line, 1))
        logconv::writeAdifRecord(adif, *qso, facts);
    return 0;
}
