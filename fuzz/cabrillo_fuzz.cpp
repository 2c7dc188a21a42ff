// logconv's Cabrillo QSO parsing and ADIF record writing on any line: it never fails.
#include "fuzz/fuzz_folder.h"
#include "logconv/cabrillo_qso.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshRun();
    const std::string line = logconv::cleanQsoLine(fuzz::textOf(data, size));
    const logconv::ParsedQso qso = logconv::parseCabrilloQso(line, 1);
    platform::TextFile out;
    out.openChecked("OUT.adi", platform::TextFile::Mode::Replace);
    logconv::writeAdifHeaderStart(out);
    logconv::closeAdifHeader(out, "IN.LOG");
    logconv::writeAdifRecord(out, qso);
    out.closeChecked();
    return 0;
}
