#include "logger/log/cabrillo_log.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "logger/screen/entry_line.h"
#include "logger/screen/form_fields.h"
#include "logger/screen/glyphs.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr size_t headerLineCapacity = 62;

// The values of a log's header, as read from it.
struct LogHeader {
    std::string contest, callsign, category, name, email;
    std::vector<std::string> address;  // up to three lines
};

// The value of a header line: from the second character after its first colon, without
// the CRs a line ended CR CR LF keeps.
std::string headerValue(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon + 2 > line.size()) return std::string();
    std::string value = line.substr(colon + 2);
    return value.erase(value.find_last_not_of('\r') + 1);
}

// One header line of a log into its header values.
void takeHeaderLine(const std::string& line, LogHeader& header) {
    const std::string value = headerValue(line);
    auto has = [&](std::string_view key) { return line.find(key) != std::string::npos; };
    if (has("CONTEST:") && value.size() >= 3) header.contest = value;
    if (const std::string call = validCallsign(value); has("CALLSIGN:") && call.size() >= 4)
        header.callsign = call;
    // "SO-MIX  (A)" still fits as "SO-MIX (A)"
    if (has("CATEGORY:") && value.size() >= 2) header.category = singleBlanks(value);
    if (line.rfind("NAME:", 0) == 0 && value.size() >= 2) header.name = value;
    if (has("E-MAIL:") && value.size() >= 2) header.email = value;
    if (has("ADDRESS:") && value.size() >= 2 && header.address.size() < 3)
        header.address.push_back(value);
}

// The header of an open log: its lines up to the first contact.
LogHeader readHeader(platform::TextFile& log) {
    LogHeader header;
    std::string line;
    while (log.readLine(line, headerLineCapacity) && line.find("QSO:") == std::string::npos)
        takeHeaderLine(line, header);
    return header;
}

// The start cannot go on: the message stays until a key, and the screen is given back.
void refuseStart(const std::string& message) {
    openPanel(15, 6, 78, 6, 7, 0);
    platform::write(message);
    nextKey();
    resetScreen();
}

// A file the start cannot do without failed: the message names it and the reason, and the
// program ends with the file error's report, every file as it was.
[[noreturn]] void endStart(const std::string& name, const std::string& failed, int code) {
    refuseStart(name + " cannot be " + failed + ": " + platform::fileErrorText(code));
    platform::fatalFileError(code, name);
}

// The header of the log under a base name; empty when there is none.
LogHeader headerOf(const std::string& base) {
    platform::TextFile log;
    const int code = log.open(base + ".LOG", platform::TextFile::Mode::Read);
    if (code == ENOENT) return LogHeader();
    if (code != 0) endStart(base + ".LOG", "read", code);  // never passed over as missing
    LogHeader header = readHeader(log);
    log.close();
    return header;
}

// The header values taken into the set-up, each that is given counted as found.
void takeHeader(const LogHeader& header) {
    auto take = [](auto& setting, const std::string& value) {
        if (value.empty()) return;
        setting = value;
        ++setup().settingsFound;
    };
    if (!header.contest.empty()) settings().contestTitle = header.contest;
    take(settings().ownCall, header.callsign);
    take(settings().categoryText, header.category);
    take(settings().operatorName, header.name);
    take(settings().emailAddress, header.email);
    for (size_t i = 0; i < header.address.size(); ++i)
        settings().addressLines[i] = header.address[i];
    if (!header.address.empty()) ++setup().settingsFound;
}

// No log of this station: Enter or "Y" goes on, Alt+X ends the program.
void confirmNewLog() {
    platform::write(stationFile(".LOG") + " is not found. OK?");  // the name it will have
    for (;;) {
        Key key = nextKey();
        if (key.isScan(scan::altX)) endFromSetup();
        if (key.is(keycode::enter) || upperCase(key).is('Y')) return;
    }
}

// The log found under the station's name is another station's (two callsigns can share
// their first 8 characters): the operator continues it as that station's, or starts a log
// of its own. True to continue.
bool continueOthersLog(const std::string& other) {
    platform::clearWindow();
    platform::write(logBaseName() + ".LOG is " + other + "'s: C goes on, N new");
    for (;;) {
        Key key = upperCase(nextKey());
        if (key.isScan(scan::altX)) endFromSetup();
        if (key.is('C') || key.is(keycode::enter)) return true;
        if (key.is('N')) return false;
    }
}

// A numbered form of a base name, for a log of its own beside another station's: the
// eighth character the digit.
std::string numberedBase(const std::string& base, char digit) {
    return base.substr(0, std::min<size_t>(7, base.size())) + digit;
}

// A base name of its own beside another station's log: the first numbered form free.
std::string freeBaseName(const std::string& base) {
    for (char digit = '1'; digit <= '9'; ++digit)
        if (!platform::fileExists(numberedBase(base, digit) + ".LOG"))
            return numberedBase(base, digit);
    return numberedBase(base, '0');
}

// The base name of the station's own log: of the call's base and its numbered forms the
// first whose log's header holds the call; the call's base when none does.
std::string stationLogBase(const std::string& call) {
    const std::string base = logBaseName(call);
    if (headerOf(base).callsign == call) return base;
    for (char digit : std::string_view("1234567890"))  // '0' when 1 to 9 were taken
        if (headerOf(numberedBase(base, digit)).callsign == call) return numberedBase(base, digit);
    return base;
}


// The station's log for this run alone: a second copy of the program that finds it held
// says by which process, and ends without touching a file; so does a folder where the
// lock or the log cannot be written, saying why.
void lockStationLog() {
    setup().logLock = std::make_unique<platform::FileLock>();
    const long holder = setup().logLock->acquire(stationFile(".lck"));
    if (const int code = setup().logLock->failure()) endStart(stationFile(".lck"), "made", code);
    if (holder == 0) {
        if (const int code = platform::folderWriteError())
            endStart("The folder of " + stationFile(".LOG"), "written", code);
        return;
    }
    refuseStart(stationFile(".LOG") + " is in use" +
                (holder > 0 ? " by process " + std::to_string(holder) : std::string()));
    platform::endProgram(1);
}

// The log found taken into the set-up; another station's only when the operator continues
// it, else the station starts a log of its own and takes nothing of it.
void takeLogFound(const LogHeader& header, const std::string& typed) {
    const bool others = !header.callsign.empty() && header.callsign != typed;
    if (others && !continueOthersLog(header.callsign)) {
        settings().logBase = freeBaseName(settings().logBase.str());
        lockStationLog();
        return;
    }
    if (others)
        settings().ownCallPadded = header.callsign + std::string(12 - header.callsign.size(), ' ');
    takeHeader(header);
    setup().previousLogFound = true;
    ++setup().settingsFound;
}

// The previous log, open for reading; false when there is none. A log that is there but
// cannot be opened ends the start: it is never taken as missing and replaced.
bool openPreviousLog(platform::TextFile& log) {
    const int code = log.open(stationFile(".LOG"), platform::TextFile::Mode::Read);
    if (code != 0 && code != ENOENT) endStart(stationFile(".LOG"), "read", code);
    return code == 0;
}

}  // namespace

void checkPreviousLog() {
    openPanel(15, 6, 60, 6, 7, 0);
    // The log is the station's own, under the typed callsign's name or a numbered one, for
    // the whole run.
    const std::string typed = settings().ownCall.str();
    settings().logBase = stationLogBase(typed);
    lockStationLog();
    platform::TextFile log;
    if (!openPreviousLog(log)) {
        confirmNewLog();
        platform::clearWindow();
        return;
    }
    platform::write("Checking " + typed + " log...");
    const LogHeader header = readHeader(log);
    log.close();
    takeLogFound(header, typed);
    platform::clearWindow();
}

NewLog::NewLog() {
    file_.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Replace);
    settings().categoryText = singleBlanks(settings().categoryText.str());
    // The header is ASCII: a letter beyond it as its base letters (ö as o).
    auto text = [](const auto& setting) { return platform::asciiText(setting.str()); };
    writeLine("START-OF-LOG: 2.0");
    writeLine("CONTEST: " + text(settings().contestTitle));
    writeLine("CALLSIGN: " + settings().ownCall.str());
    writeLine("CATEGORY: " + settings().categoryText.str());
    writeLine("NAME: " + text(settings().operatorName));
    writeLine("E-MAIL: " + text(settings().emailAddress));
    for (const auto& address : settings().addressLines) writeLine("ADDRESS: " + text(address));
    writeLine("EQUIPMENT: ");
    writeLine("ANTENNAE: ");
    writeLine("SOAPBOX: ");
}

std::string qsoLine(const QsoRecord& c) {
    const Mode mode = c.modeIndex();
    const std::string_view rst = mode == Mode::Cw ? "599 " : "59  ";
    const FixedText<12> ownCall(settings().ownCallPadded);
    const FixedText<5> frequency(c.frequencyColumn());
    // The 87 columns, each part copied to its place.
    std::array<char, 87> line;
    char* at = line.data();
    auto put = [&at](std::string_view part) {
        std::memcpy(at, part.data(), part.size());
        at += part.size();
    };
    put("QSO: ");
    put(frequency);
    put(" ");
    put(modeLabel(mode));
    put(" ");
    put(c.date);
    put(" ");
    put(c.time);
    put(" ");
    put(ownCall);
    put("  ");
    put(rst);
    put(c.sent);
    put("   ");
    put(c.call);
    put("  ");
    put(rst);
    put(c.received);
    put("  ");
    put(c.points);
    put("  ");
    put(c.mult);
    assert(at == line.data() + line.size());
    return std::string(line.data(), line.size());
}

void NewLog::close(std::string_view keepAs) {
    if (keepAs.empty())
        file_.closeChecked();
    else
        file_.closeKeeping(keepAs);
}

namespace {

// The note goes to the end of the notes file, under the typed callsign. A notes file that
// cannot be written (a link, a file the user may not write) refuses the note alone: the
// message stays until a key, and the contest goes on.
void saveNote(const std::string& text) {
    const std::string name = stationFile(".NOT");
    platform::TextFile notes;
    int code = notes.open(name, platform::TextFile::Mode::Append);
    if (code == ENOENT) code = notes.open(name, platform::TextFile::Mode::Create);
    if (code != 0) {
        openPanel(region::notePrompt, colour(Colour::StatusBackground), 15);
        platform::write(" " + name + ": " + platform::fileErrorText(code) + ", not written");
        nextKey();
        return;
    }
    const std::string& call = entry().line.callField.str();
    notes.writeLine(call + std::string(12 - call.size(), ' ') + text);
    notes.closeChecked();
}

}  // namespace

void enterNote() {
    const platform::SavedCells covered = saveRegion(region::notePrompt);
    openPanel(region::notePrompt, colour(Colour::StatusBackground), 15);
    platform::write(" NOTE:");
    LineEditor note(
        {43, [](int c) { return c >= 32 && c <= 241; }, LineEditor::Typing::InsertPushingOut});
    bool save = false;
    for (;;) {
        openPanel(10, 22, 53, 22, colour(Colour::StatusBackground), 15);
        platform::write(note.text());
        platform::gotoXY(note.column(), 1);
        Key key = nextKey();
        if (key.is(keycode::esc) || key.isScan(scan::altX)) break;
        if (key.is(keycode::enter) || key.is(keycode::ctrlEnter)) {
            save = true;
            break;
        }
        note.apply(key);
    }
    if (save && !note.empty()) saveNote(note.text());
    platform::restoreCells(covered);
    entryLineColours();
}

}  // namespace tavrix
