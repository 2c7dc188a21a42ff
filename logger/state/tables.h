#pragma once
// The fixed texts and values that give the logger's small enumerations their meaning.
#include <array>
#include <cassert>
#include <string_view>

namespace tavrix {

enum class Mode { Cw = 1, Ssb = 2 };
enum class LoggingMode { Operating = 1, Writelog = 2, Training = 3 };

// The state of the CW sending sequence, which the simulated stations answer to.
enum class SequenceState {
    Idle = 0,                // no exchange in progress
    CqSent = 1,              // a CQ was sent; a caller may answer
    CallerCalled = 2,        // the caller sent its callsign, or asked for the exchange again
    ExchangeSent = 3,        // the exchange was sent to the caller
    ExchangeReceived = 4,    // the caller sent its exchange (or, searching, a "QRZ?")
    OwnCallSent = 5,         // our callsign went to a station that calls CQ
    CqStationExchanged = 6,  // the CQ station sent its exchange to us, or asked again
    ExchangeSentToCq = 7,    // our exchange went to the CQ station
    Logged = 8,              // logged with the TU, or a dupe answered with message 8
};

// The fifteen stored CW messages, by the key that sends them.
// clang-format off
enum class Message {
    F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Plus = 11,       // "+" (and PgDn): the TU that may log
    Minus = 12,      // "-"
    Backslash = 13,  // "\"
    Tilde = 14,      // "~"
    Ins = 15,        // Ins (and PgUp): message 5, a blank and message 2
};
// clang-format on
constexpr Message functionKeyMessage(int n) { return static_cast<Message>(n); }

// What a key asked for while CW was going out: 1..15 send that message (`sending`),
// `Enter` performs the Enter action.
enum class PendingAction { None = 0, Enter = 20 };
constexpr PendingAction sending(Message m) { return static_cast<PendingAction>(static_cast<int>(m)); }
constexpr Message messageOf(PendingAction a) { return static_cast<Message>(static_cast<int>(a)); }

enum class SendingStyle { Lyra = 0, Vega = 1 };
enum class CqSearch { Search = 0, Cq = 1 };  // VEGA only: answering CQs, or calling CQ
enum class Field { Call = 1, Number = 2 };   // the entry field that has the cursor
enum class SpeedChange { Same = 0, Faster = 1, Slower = 2 };
enum class BandStep { Down = 1, Up = 2 };

constexpr int bandCount = 6;
constexpr int cwPortNone = 7;
constexpr int speedStepCount = 22;

struct BandTexts {
    std::string_view label;          // 3 characters, padded
    std::string_view shortLabel;
    std::string_view frequencyText;  // Cabrillo frequency column, 5 characters
};
constexpr std::array<BandTexts, bandCount> bandTexts = {{{"1.8", "1.8", " 1800"},
                                                         {"3.5", "3.5", " 3500"},
                                                         {"7  ", "7", " 7000"},
                                                         {"14 ", "14", "14000"},
                                                         {"21 ", "21", "21000"},
                                                         {"28 ", "28", "28000"}}};
inline const BandTexts& bandOf(int band) {
    assert(band >= 1 && band <= bandCount);
    return bandTexts[band - 1];
}

// Each band's extent in kHz, and where its CW and SSB contacts begin.
struct BandRange {
    long lowKhz, highKhz, cwStartKhz, ssbStartKhz;
};
constexpr std::array<BandRange, bandCount> bandRanges = {{{1800, 2000, 1800, 1840},
                                                          {3500, 4000, 3500, 3600},
                                                          {7000, 7300, 7000, 7050},
                                                          {14000, 14350, 14000, 14100},
                                                          {21000, 21450, 21000, 21150},
                                                          {28000, 29700, 28000, 28300}}};
// The band of a frequency, 0 outside the contest bands.
constexpr int bandOfKhz(long khz) {
    for (int band = 1; band <= bandCount; ++band)
        if (khz >= bandRanges[band - 1].lowKhz && khz <= bandRanges[band - 1].highKhz) return band;
    return 0;
}

constexpr std::string_view modeLabel(Mode m) { return m == Mode::Cw ? "CW" : "PH"; }

constexpr std::array<std::string_view, 3> loggingModeNames = {" OPERATING", " WRITELOG",
                                                               " TRAINING"};
constexpr std::array<std::string_view, 6> categoryNames = {
    "SO-MIX (A)", "SO-CW  (B)", "SO-SSB (C)", "MO-ST  (D)", " SWL   (E)", "CHECK  LOG"};
constexpr std::array<std::string_view, 7> cwPortNames = {" COM1", " COM2", " COM3", " COM4",
                                                         " LPT1", " LPT2", " NONE"};

// Speed step 1 is 48 WpM, falling by 2 to 10 WpM at step 20; steps 21 and 22 are 8 and 6.
constexpr int wordsPerMinute(int step) { return 50 - 2 * step; }
// A Morse unit of the step by the PARIS standard: 1200 / WpM milliseconds, in microseconds.
constexpr int unitMicroseconds(int step) { return 1200000 / wordsPerMinute(step); }


// The sixteen colour entries of a scheme; what each entry colours is fixed by the screen map.
using ColourScheme = std::array<int, 16>;
// The entries of a scheme by what they colour (entries 3, 5, 10, 13 and 14 are unused).
enum class Colour {
    StatusBackground = 0,  // title bar, status strip, one-line dialogs, F-key bar
    AreaBackground = 1,    // operating area, recent contacts, statistics, log editor
    EntryBackground = 2,   // the entry line
    CheckBackground = 4,   // the check area in the right-hand column
    EditorBackground = 6,  // message editor and help window
    StatusText = 7,        // texts on the status strip and in one-line dialogs
    FrameText = 8,         // box edges, recent contacts, statistics figures
    EntryText = 9,         // the entry line; restored after drawing elsewhere
    CheckText = 11,        // check area: matches not yet worked on this band and mode
    WorkedText = 12,       // check area: matches already worked on this band and mode
    EditorText = 15,       // message editor and help window
};
constexpr std::array<ColourScheme, 5> colourSchemes = {{
    {0, 1, 7, 7, 1, 7, 7, 3, 7, 1, 1, 7, 12, 15, 4, 0},
    {1, 7, 1, 1, 7, 2, 2, 3, 0, 15, 15, 15, 4, 15, 4, 15},
    {1, 2, 4, 1, 7, 2, 2, 3, 15, 15, 15, 15, 4, 15, 4, 0},
    {0, 0, 15, 1, 0, 7, 7, 3, 7, 0, 7, 7, 12, 15, 4, 0},
    {1, 7, 4, 7, 1, 7, 7, 10, 0, 15, 1, 15, 12, 15, 4, 0},
}};

// The F-key label bar: eleven boxes on rows 23..25.
struct FKeyBox {
    int leftColumn;
    std::string_view firstLine;
    std::string_view secondLine;
};
constexpr std::array<FKeyBox, 11> fKeyBoxes = {{{9, "F1", "TEST"},
                                                {14, "F2", " NR"},
                                                {19, "F3", " TU"},
                                                {24, "F4", " DE"},
                                                {31, "F5", " STN"},
                                                {36, "F6", "CL ?"},
                                                {41, "F7", "NR ?"},
                                                {46, "F8", " BFR"},
                                                {53, "F9", "TEST"},
                                                {58, "F10", "AUTO"},
                                                {2, "Esc", "STOP"}}};

}  // namespace tavrix
