// The previous log read back at start, from any bytes: each line that begins like a contact
// is, in its place in the new log, either its own contact again (an 87-column line, and the
// book's record of that contact) or, when it holds no whole contact, kept as it stood. So no
// whole contact is lost or taken by another.
#include "fuzz/fuzz_folder.h"
#include "logger/log/cabrillo_log.h"
#include "logger/log/previous_log.h"

namespace {

bool sameContact(const tavrix::QsoRecord& a, const tavrix::QsoRecord& b) {
    return a.band.view() == b.band.view() && a.mode.view() == b.mode.view() && a.date.view() == b.date.view() &&
           a.time.view() == b.time.view() && a.call.word() == b.call.word() && a.sent.view() == b.sent.view() &&
           a.received.view() == b.received.view();
}

// The lines of a log that begin like a contact, each cut as the start-up reads it.
std::vector<std::string> taggedLines(std::string_view log) {
    std::vector<std::string> lines;
    for (std::string& line : fuzz::linesOf(log))
        if (tavrix::taggedText(line.substr(0, 1000))) lines.push_back(line.substr(0, 1000));
    return lines;
}

// The line read at start in its place in the new log, and in the book as the `n`th contact.
bool inItsPlace(const std::string& line, const std::string& written, size_t& n) {
    const std::optional<tavrix::QsoRecord> contact = tavrix::readQsoLine(line);
    if (!contact) return written == line;
    const std::optional<tavrix::QsoRecord> again = tavrix::readQsoLine(written);
    const auto& records = tavrix::logBook().records();
    const bool inBook = n >= records.size() || sameContact(records[n], *contact);
    ++n;
    return written.size() == 87 && again && sameContact(*again, *contact) && inBook;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadStation(fuzz::freshRun());
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::writeFile("DL1ABC.LOG", input);
    tavrix::NewLog newLog;
    tavrix::reloadPreviousLog(newLog, tavrix::tally(), tavrix::logBook());
    newLog.close(tavrix::stationFile(".old"));
    const std::vector<std::string> before = taggedLines(input);
    const std::vector<std::string> after = taggedLines(fuzz::readFile("DL1ABC.LOG"));
    if (after.size() != before.size()) __builtin_trap();
    size_t contacts = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (!inItsPlace(before[i], after[i], contacts)) __builtin_trap();
    if (contacts != static_cast<size_t>(tavrix::logBook().count() + tavrix::logBook().notKept())) __builtin_trap();
    return 0;
}
