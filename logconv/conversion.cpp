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

bool contestLine(const std::string& line) {
    return startsWith(line, "CONTEST") || startsWith(line, "Contest");
}

// The log is read twice, so that memory does not grow with it: first for what the header
// of the ADIF file needs and what every record takes from the log's header, then to write
// each record as its line is read.
struct HeaderPass {
    LogFacts facts;                           // from every line but QSO lines, wherever it stands
    std::vector<std::string> contestBefore;   // CONTEST lines before the first QSO line ...
    std::vector<std::string> contestAfter;    // ... and after it: both precede the first record
    bool recordsFollow = false;               // some QSO line makes a record
    size_t undated = 0;                       // the QSO lines without a record, when none does
};

// Reads the header pass; the read error, or 0.
int readHeaderPass(std::string_view input, HeaderPass& pass) {
    try {
        platform::TextFile in;
        if (int code = in.open(input, platform::TextFile::Mode::Read)) return code;
        bool headerClosed = false;
        std::string line;
        while (in.readLine(line, lineCapacity)) {
            if (contestLine(line))
                (headerClosed ? pass.contestAfter : pass.contestBefore).push_back(line);
            if (!startsWith(line, "QSO:")) readHeaderLine(pass.facts, line);
            headerClosed = headerClosed || startsWith(line, "QSO:");
            if (!headerClosed || pass.recordsFollow || !holdsQso(line)) continue;
            if (parseCabrilloQso(line, 1))
                pass.recordsFollow = true;
            else
                ++pass.undated;
        }
        return 0;
    } catch (const platform::FatalFileError& error) {
        return error.code;
    }
}

// The ADIF text on its way out, in blocks: into the new file, put in place when it is
// complete, or to standard output for "-".
class AdifOutput {
public:
    explicit AdifOutput(std::string_view name) : toStandardOutput_(name == "-") {
        if (!toStandardOutput_) file_.openChecked(name, platform::TextFile::Mode::Replace);
    }
    std::string& text() { return text_; }
    void writeWhenFull() {
        if (text_.size() >= block) write();
    }
    void finish() {
        write();
        if (!toStandardOutput_)
            file_.closeChecked();  // the new file takes the name only now, whole
        else if (std::fflush(stdout) != 0)
            platform::fatalFileError(errno, "standard output");
    }
    // The new file, left unfinished, is dropped.
    void abandon() {
        text_.clear();
        if (!toStandardOutput_) file_.discard();
    }

private:
    void write() {
        if (!toStandardOutput_)
            file_.write(text_);
        else if (std::fwrite(text_.data(), 1, text_.size(), stdout) != text_.size())
            platform::fatalFileError(errno, "standard output");
        text_.clear();
    }
    static constexpr size_t block = 64 * 1024;
    bool toStandardOutput_;
    platform::TextFile file_;
    std::string text_;
};

}  // namespace

Conversion convertCabrillo(std::string_view input, std::string_view output,
                           const std::function<void(size_t)>& onRecord) {
    Conversion result;
    HeaderPass header;
    if ((result.readError = readHeaderPass(input, header))) return result;
    if (!header.recordsFollow) {
        result.undated = header.undated;
        return result;
    }
    platform::TextFile in;
    if ((result.readError = in.open(input, platform::TextFile::Mode::Read))) return result;
    // Only a read of the log is caught here; a failed write ends the program.
    const auto readLine = [&](std::string& line) {
        try {
            return in.readLine(line, lineCapacity);
        } catch (const platform::FatalFileError& error) {
            result.readError = error.code;
            return false;
        }
    };
    AdifOutput out(output);
    writeAdifHeaderStart(out.text());
    for (const std::string& line : header.contestBefore) writeContestLine(out.text(), line);
    closeAdifHeader(out.text(), input);
    for (const std::string& line : header.contestAfter) writeContestLine(out.text(), line);
    bool headerClosed = false;
    std::string line;
    while (readLine(line)) {
        headerClosed = headerClosed || startsWith(line, "QSO:");
        if (!headerClosed || !holdsQso(line)) continue;
        const int number = static_cast<int>(result.records) + 1;
        if (std::optional<ParsedQso> qso = parseCabrilloQso(line, number)) {
            result.guessed += qso->guessed;
            onRecord(++result.records);
            writeAdifRecord(out.text(), *qso, header.facts);
            out.writeWhenFull();
        } else {
            ++result.undated;
        }
    }
    if (result.readError || result.records == 0) {  // or the log changed between the passes
        out.abandon();
        return Conversion{0, 0, result.readError ? 0 : result.undated, result.readError};
    }
    out.finish();
    return result;
}

}  // namespace logconv
