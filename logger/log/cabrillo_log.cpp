#include "logger/log/cabrillo_log.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "logger/screen/entry_line.h"
#include "logger/screen/form_fields.h"
#include "logger/screen/glyphs.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr size_t headerLineCapacity = 62;

// The value of a header line: from the second character after its first colon.
std::string headerValue(const std::string& line) {
    size_t colon = line.find(':');
    return colon == std::string::npos || colon + 2 > line.size() ? std::string()
                                                                 : line.substr(colon + 2);
}

// One header line of the previous log; true when it added to the set-up's completeness.
void takeHeaderLine(const std::string& line, int& addressLines) {
    const std::string value = headerValue(line);
    auto has = [&](std::string_view key) { return line.find(key) != std::string::npos; };
    if (has("CONTEST:") && value.size() >= 3) settings().contestTitle = value;
    if (const std::string call = validCallsign(value); has("CALLSIGN:") && call.size() >= 4) {
        settings().ownCall = call;
        ++setup().settingsFound;
    }
    if (has("CATEGORY:") && value.size() >= 2) {
        settings().categoryText = singleBlanks(value);  // "SO-MIX  (A)" still fits as "SO-MIX (A)"
        ++setup().settingsFound;
    }
    if (line.rfind("NAME:", 0) == 0 && value.size() >= 2) {
        settings().operatorName = value;
        ++setup().settingsFound;
    }
    if (has("E-MAIL:") && value.size() >= 2) {
        settings().emailAddress = value;
        ++setup().settingsFound;
    }
    if (has("ADDRESS:") && value.size() >= 2 && addressLines < 3) {
        settings().addressLines[addressLines] = value;
        if (addressLines++ == 0) ++setup().settingsFound;
    }
}

// No log of this station: Enter or "Y" goes on, Alt+X ends the program.
void confirmNewLog() {
    platform::write(settings().ownCall.str() + ".log is not found. OK?");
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

// A base name of its own beside another station's log: the eighth character a digit.
std::string freeBaseName(const std::string& base) {
    const std::string stem = base.substr(0, std::min<size_t>(7, base.size()));
    for (char digit = '1'; digit <= '9'; ++digit)
        if (!platform::fileExists(stem + digit + ".LOG")) return stem + digit;
    return stem + '0';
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
    // The log is the one under the typed callsign's name for the whole run.
    const std::string typed = settings().ownCall.str();
    settings().logBase = logBaseName(typed);
    lockStationLog();
    platform::TextFile log;
    if (!openPreviousLog(log)) {
        confirmNewLog();
        platform::clearWindow();
        return;
    }
    const int settingsBefore = setup().settingsFound;
    setup().previousLogFound = true;
    ++setup().settingsFound;
    platform::write("Checking " + settings().ownCall.str() + " log...");
    std::string line;
    int addressLines = 0;
    while (log.readLine(line, headerLineCapacity)) {
        takeHeaderLine(line, addressLines);
        if (line.find("QSO:") != std::string::npos) break;
    }
    log.close();
    if (settings().ownCall != typed) {
        const std::string other = settings().ownCall.str();
        if (continueOthersLog(other)) {
            settings().ownCallPadded = other + std::string(12 - other.size(), ' ');
        } else {
            settings().ownCall = typed;
            settings().logBase = freeBaseName(settings().logBase.str());
            lockStationLog();
            setup().previousLogFound = false;
            setup().settingsFound = settingsBefore;
        }
    }
    platform::clearWindow();
}

NewLog::NewLog() {
    file_.openChecked(stationFile(".LOG"), platform::TextFile::Mode::Replace);
    settings().categoryText = singleBlanks(settings().categoryText.str());
    writeLine("START-OF-LOG: 2.0");
    writeLine("CONTEST: " + settings().contestTitle.str());
    writeLine("CALLSIGN: " + settings().ownCall.str());
    writeLine("CATEGORY: " + settings().categoryText.str());
    writeLine("NAME: " + settings().operatorName.str());
    writeLine("E-MAIL: " + settings().emailAddress.str());
    for (const auto& address : settings().addressLines) writeLine("ADDRESS: " + address.str());
    writeLine("EQUIPMENT: ");
    writeLine("ANTENNAE: ");
    writeLine("SOAPBOX: ");
}

std::string qsoLine(const QsoRecord& c) {
    const Mode mode = c.modeIndex();
    const std::string rst = mode == Mode::Cw ? "599 " : "59  ";
    const FixedText<12> ownCall(settings().ownCallPadded);
    return "QSO: " + std::string(c.frequencyColumn()) + " " + std::string(modeLabel(mode)) + " " +
           c.date.str() + " " + c.time.str() + " " + ownCall.str() + "  " + rst + c.sent.str() +
           "   " + c.call.str() + "  " + rst + c.received.str() + "  " + c.points.str() + "  " +
           c.mult.str();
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
