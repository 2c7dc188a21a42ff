#pragma once
// The running logger's parts. Each owns its fields and the operations that change them; a
// new run is a fresh set of parts (`resetContestState`). The rooms reach a part through its
// accessor, so that every use names the part it reads or changes.
#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logger/state/bounded_text.h"
#include "logger/state/contact_cycle.h"
#include "logger/state/log_book.h"
#include "logger/state/operator_entry.h"
#include "logger/state/qso_record.h"
#include "logger/state/broadcasting.h"
#include "logger/state/rig_following.h"
#include "logger/state/settings.h"
#include "logger/state/spotting.h"
#include "logger/state/tables.h"
#include "logger/state/tally.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace tavrix {

// The key vocabulary of the platform, by its names in the logger.
using platform::Key;
using platform::nextKey;
using platform::upperCase;
namespace scan = platform::scan;
namespace keycode = platform::keycode;

// The register that carries PTT and key, and the bytes written to it.
struct KeyingPort {
    uint16_t address = 0;  // 0: no port
    uint8_t idleByte = 0;
    uint8_t pttByte = 2;
    uint8_t keyDownByte = 3;
    uint8_t lines = 0;  // the byte written last
};

// What the Morse units keyed so far are owed of a microsecond: `parts` of 1/`wpm` µs, at
// the speed they were keyed at.
struct UnitCarry {
    int parts = 0;
    int wpm = 1;
};

// The keying port and the Morse timing's carry; the keyer and the voice keyer change them.
struct Keying {
    KeyingPort port;
    UnitCarry unitCarry;
    bool wordHandedOver = false;  // a word has gone to an external keyer; a blank ends it
    bool radioPtt = false;        // the voice keyer holds the radio's PTT
};

// The start-up's and the set-up screens' progress.
struct SetupProgress {
    int settingsFound = 0;
    int step = 1;
    bool accepted = false;
    bool previousLogFound = false;
    int row = 0;  // screen row of the last line written to the set-up form
    long qsoCapacityEstimate = 0;
    // Held for the whole run: no second copy of the program writes the same log.
    std::unique_ptr<platform::FileLock> logLock;
};

// What a modal screen of a lower room may ask of the rooms above it: the quit question and
// the log editor. The program installs the answers at start; without them a request does
// nothing.
struct ModalRequests {
    void (*quit)() = nullptr;
    void (*editLog)() = nullptr;
};

// What a character key does on the entry line.
using KeyHandler = void (*)(Key key);

// What the screen shows and how it is laid out, as the drawing rooms keep it.
struct Display {
    // The clock as last shown; 73 is a value no clock gives, so the first tick shows all.
    int shownHour = 73;
    int shownMinute = 73;
    int shownSecond = 73;
    bool clockRedraw = true;
    int helpPage = 0;
    // Layout of the partial list in the check area.
    int checkFirstRow = 2;
    int checkMaxShown = 50;
    int checkPerColumn = 17;
    std::array<KeyHandler, 256> keyHandlerTable{};
    ModalRequests requests;
};

// TRAINING: the simulated station of the contact and the random series.
struct Training {
    SimulatedCaller caller;
    uint32_t randomSeed = 0;
};

// The tables read at start: the lines of DXCC.lst (a line's number is its area number) and
// the Morse patterns by character code ("1" a dot, "3" a dash, per element).
struct Tables {
    std::vector<std::string> prefixTable;
    // Every prefix of those lines with its line number, sorted by prefix and then by line:
    // made when the lines are read, so that a callsign's area is found without a walk. An
    // entry is one number: the prefix's (at most 4) characters and length, then the line.
    std::vector<uint64_t> prefixIndex;
    std::array<uint32_t, 257> prefixesFrom{};  // by first character: where its entries begin
    size_t indexedLines = 0;  // the lines the index was made of
    std::array<std::string, 128> morseTable;
};

Settings& settings();
Tally& tally();
LogBook& logBook();
OperatorEntry& entry();
Keying& keying();
SetupProgress& setup();
Display& display();
Training& training();
Tables& tables();
RigFollowing& rigFollowing();
Broadcasting& broadcasting();
Spotting& spotting();

// Every part back to its initial value, as at the start of a run.
void resetContestState();

// A modal screen asks for the quit question or the log editor.
inline void requestQuit() {
    if (display().requests.quit) display().requests.quit();
}
inline void requestLogEditor() {
    if (display().requests.editLog) display().requests.editLog();
}

// The stored text of a message.
Text<18>& messageText(Message m);

// The colour of a role in the selected scheme.
int colour(Colour role);

// What the station screen takes for a callsign: "/", digits and letters (upper-cased).
bool callsignCharacter(int c);
// A text as the station screen would have taken it: letters upper-cased, every other
// character but digits and "/" left out, at most 12.
std::string validCallsign(std::string_view text);
// The stem of a station's log files: the first 8 characters of the callsign with every "/"
// made "-".
std::string logBaseName(std::string_view callsign);
// The stem of this run's log files: fixed once the log is found or started, else the own
// callsign's.
std::string logBaseName();
// A file of the station: the base name and the extension (".LOG", ".old", ".bak", ".NOT",
// ".ubn").
std::string stationFile(std::string_view extension);

// `sentNumber` as shown, keyed and logged: leading zeros to at least three digits.
std::string serialText(int number);

}  // namespace tavrix
