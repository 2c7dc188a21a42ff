#pragma once
// The one process-wide record of the running logger. Every field starts at its initial
// value, so a new run is `state = ContestState{}`.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logger/state/bounded_text.h"
#include "logger/state/contact_cycle.h"
#include "logger/state/qso_record.h"
#include "logger/state/tables.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace tavrix {

// The key vocabulary of the platform, by its names in the logger.
using platform::Key;
using platform::nextKey;
using platform::upperCase;
namespace scan = platform::scan;
namespace keycode = platform::keycode;

enum class ContactPhase { Entering = 0, Restart = 1, Cleared = 2, Commit = 3 };

// The operator's fields on the entry line.
struct EntryLine {
    Text<12> callField;
    Text<4> numberField;
    Field activeField = Field::Call;
    size_t cursor = 0;  // inside the active field, 0-based: 0 .. its size
    bool callChanged = false;
    bool isDupe = false;
    bool neededMultShown = true;
    bool helpShown = false;
};

// The register that carries PTT and key, and the bytes written to it.
struct KeyingPort {
    uint16_t address = 0;  // 0: no port
    uint8_t idleByte = 0;
    uint8_t pttByte = 2;
    uint8_t keyDownByte = 3;
    uint8_t lines = 0;  // the byte written last
};

constexpr int pendingActionCapacity = 10;

// What a modal screen of a lower room may ask of the rooms above it: the quit question and
// the log editor. The program installs the answers at start; without them a request does
// nothing.
struct ModalRequests {
    void (*quit)() = nullptr;
    void (*editLog)() = nullptr;
};
constexpr int maxAreas = 400;  // lines of DXCC.lst

// What a character key does on the entry line.
using KeyHandler = void (*)(Key key);

struct ContestState {
    // Station and contest settings.
    Text<12> ownCall;
    Text<12> ownCallPadded;
    Text<8> logBase;  // the stem of the log files, fixed when the log is found
    Text<62> contestTitle = "TAVRIX INTERNATIONAL CONTEST";
    Text<10> contestDate = "2007-05-19";
    Text<10> categoryText = "SO-MIX (A)";
    int categoryIndex = 1;
    Text<62> operatorName;
    Text<62> emailAddress;
    std::array<Text<62>, 3> addressLines;
    LoggingMode loggingMode = LoggingMode::Operating;
    int cwPort = 1;
    int band = 2;
    Mode mode = Mode::Cw;
    int workedColumn = 13;
    int sentNumber = 1;
    Text<4> sentText;
    char sendZeroAs = 'T';
    char sendOneAs = '1';
    char sendNineAs = '9';
    int cwSpeedStep = 14;
    int callerSpeedStep = 14;
    int pttDelayMs = 25;
    int speedCalibration = 100;
    int autoCqPause = 2;
    bool halfBaud = false;
    bool sidetoneOn = true;
    SendingStyle sendingStyle = SendingStyle::Lyra;
    CqSearch cqMode = CqSearch::Search;
    int colourSchemeIndex = 1;
    ColourScheme colours = colourSchemes[0];
    int helpPage = 0;
    int unitCarryUs = 0;  // what the Morse units keyed so far are owed of a millisecond

    // Start-up and set-up control.
    int settingsFound = 0;
    int setupStep = 1;
    bool setupAccepted = false;
    bool previousLogFound = false;
    int setupRow = 0;  // screen row of the last line written to the set-up form
    long qsoCapacityEstimate = 0;
    KeyingPort keyingPort;

    // The contact being entered.
    EntryLine entry;
    ContactPhase contactPhase = ContactPhase::Commit;
    SequenceState sequenceState = SequenceState::Idle;
    bool stopSending = true;
    // Keys typed while CW goes out, oldest first.
    std::array<PendingAction, pendingActionCapacity> pendingActions{};
    int pendingCount = 0;
    Text<12> committedCall;
    Text<4> committedSentText;
    bool clockRedraw = true;
    std::array<KeyHandler, 256> keyHandlerTable{};
    ModalRequests requests;

    // The clock as last shown; 73 is a value no clock gives, so the first tick shows all.
    int shownHour = 73;
    int shownMinute = 73;
    int shownSecond = 73;
    int rateSlot = 0;

    // Layout of the partial list in the check area.
    int checkFirstRow = 2;
    int checkMaxShown = 50;
    int checkPerColumn = 17;

    // The fifteen stored CW messages.
    std::array<Text<18>, 15> messages;  // by Message, from 1
    // Morse patterns by character code: "1" a dot, "3" a dash, per element.
    std::array<std::string, 128> morseTable;
    int messageStep = 14;         // the speed step of the message being keyed
    bool autoCqRunning = false;   // AUTO-CQ is calling
    ContactCycle* cycle = nullptr;  // the contact cycle running now
    SimulatedCaller caller;         // TRAINING
    uint32_t randomSeed = 0;

    // Contact time and the WRITELOG defaults remembered between contacts.
    Text<2> hourText;
    Text<2> minuteText;
    Text<2> rememberedHour = "12";
    Text<2> rememberedMinute = "00";

    // Counters of the in-memory log.
    int qsoCount = 0;
    int workedCount = 0;

    // The in-memory log, oldest first.
    std::vector<QsoRecord> qsoList;
    int qsosNotKept = 0;  // contacts of the log file the in-memory log has no room for
    std::vector<std::string> damagedLines;  // lines of the previous log kept as they stood
    std::optional<QsoRecord> undoSlot;  // the contact deleted last, for undelete
    // Worked and known callsigns: sorted 23-character entries (callsign padded to 10,
    // twelve band-and-mode flags, "*" for a station-list entry).
    std::vector<std::string> workedTable;
    // The lines of DXCC.lst; a line's number is its area number.
    std::vector<std::string> prefixTable;

    // The analysis of the callsign the operator typed last, and of the own callsign.
    char pointsClass = '1';
    int areaIndex = 0;
    bool workedInHomeArea = false;
    Text<4> areaPrefix;
    bool ownInHomeArea = false;
    char ownClass = '1';
    std::array<std::array<bool, bandCount>, maxAreas + 1> multWorked{};

    // Score counters per band and in total: CW QSOs, SSB QSOs, points, and a fourth kept
    // only to be cleared.
    std::array<std::array<long, 4>, bandCount> bandStats{};
    std::array<long, 4> totalStats{};
    std::array<double, bandCount> pointsShare{};

    // Operating minutes per band and in total, and the last contact accounted.
    std::array<int, bandCount> bandMinutes{};
    int totalMinutes = 0;
    int lastAccountedBand = 0;  // 0: none yet
    int lastAccountedMinute = 0;

    // Contacts per clock minute over the last ten minutes, and the rate they give.
    std::array<int, 10> rateSlots{};
    int qsoRate = 0;

    // The log being written anew at start (and by the log rewrite) until it is put in place.
    std::unique_ptr<platform::TextFile> newLog;
    // Held for the whole run: no second copy of the program writes the same log.
    std::unique_ptr<platform::FileLock> logLock;
};

extern ContestState state;

// A modal screen asks for the quit question or the log editor.
inline void requestQuit() {
    if (state.requests.quit) state.requests.quit();
}
inline void requestLogEditor() {
    if (state.requests.editLog) state.requests.editLog();
}

// The stored text of a message.
inline Text<18>& messageText(Message m) { return state.messages[static_cast<size_t>(m) - 1]; }

// The colour of a role in the selected scheme.
inline int colour(Colour role) { return state.colours[static_cast<size_t>(role)]; }

// Every field back to its initial value, as at the start of a run.
void resetContestState();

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

// `sentNumber` as shown, keyed and logged: leading zeros to at least three digits.
std::string serialText(int number);

}  // namespace tavrix
