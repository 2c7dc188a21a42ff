#include "logconv/conversion.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "logconv/cabrillo_qso.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace logconv {
namespace {

constexpr size_t lineCapacity = 124;

bool startsWith(const std::string& line, std::string_view prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

void writeOutput(std::string_view output, const std::string& text) {
    if (output == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            platform::fatalFileError(errno, "standard output");
        return;
    }
    platform::TextFile out;
    out.openChecked(output, platform::TextFile::Mode::Replace);
    out.write(text);
    out.closeChecked();  // the new file takes the name only now, whole
}

}  // namespace

Conversion convertCabrillo(std::string_view input, std::string_view output,
                           const std::function<void(size_t)>& onRecord) {
    Conversion result;
    std::string adif;
    writeAdifHeaderStart(adif);
    LogFacts facts;
    std::vector<ParsedQso> table;
    try {
        platform::TextFile in;
        if ((result.readError = in.open(input, platform::TextFile::Mode::Read))) return result;
        bool headerClosed = false;
        std::string line;
        while (in.readLine(line, lineCapacity)) {
            if (startsWith(line, "CONTEST") || startsWith(line, "Contest")) writeContestLine(adif, line);
            if (!startsWith(line, "QSO:")) readHeaderLine(facts, line);  // wherever it stands
            if (startsWith(line, "QSO:") && !headerClosed) {
                closeAdifHeader(adif, input);
                headerClosed = true;
            }
            if (!headerClosed || !holdsQso(line)) continue;
            if (std::optional<ParsedQso> qso = parseCabrilloQso(line, static_cast<int>(table.size()) + 1)) {
                result.guessed += qso->guessed;
                table.push_back(std::move(*qso));
            } else {
                ++result.undated;
            }
        }
    } catch (const platform::FatalFileError& error) {
        result.readError = error.code;
        return result;
    }
    if (table.empty()) return result;
    for (size_t i = 0; i < table.size(); ++i) {
        onRecord(i + 1);
        writeAdifRecord(adif, table[i], facts);
    }
    writeOutput(output, adif);
    result.records = table.size();
    return result;
}

}  // namespace logconv
