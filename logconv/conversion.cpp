#include "logconv/conversion.h"

#include <string>
#include <vector>

#include "logconv/cabrillo_qso.h"
#include "platform/files.h"

namespace logconv {
namespace {

constexpr size_t lineCapacity = 124;

bool startsWith(const std::string& line, std::string_view prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

size_t convertCabrillo(std::string_view input, std::string_view output,
                       const std::function<void(size_t)>& onRecord) {
    platform::TextFile in;
    in.openChecked(input, platform::TextFile::Mode::Read);
    platform::TextFile out;
    out.openChecked(output, platform::TextFile::Mode::Replace);
    writeAdifHeaderStart(out);
    std::vector<ParsedQso> table;
    bool headerClosed = false;
    std::string line;
    while (in.readLine(line, lineCapacity)) {
        if (startsWith(line, "CONTEST") || startsWith(line, "Contest")) writeContestLine(out, line);
        if (startsWith(line, "QSO:") && !headerClosed) {
            closeAdifHeader(out, input);
            headerClosed = true;
        }
        if (headerClosed && holdsQso(line))
            table.push_back(
                parseCabrilloQso(cleanQsoLine(line), static_cast<int>(table.size()) + 1));
    }
    in.close();
    if (table.empty()) {
        out.discard();
        return 0;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        onRecord(i + 1);
        writeAdifRecord(out, table[i]);
    }
    out.closeChecked();  // the new file takes the name only now, whole
    return table.size();
}

}  // namespace logconv
