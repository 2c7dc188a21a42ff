#include "logger/cw/messages.h"

#include <algorithm>
#include <string>

#include "logger/cw/keyer.h"
#include "logger/cw/sending_sequence.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/form_fields.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr std::string_view fileName = "Texts.lst";
constexpr int storedMessages = 14;
constexpr std::string_view labels[storedMessages] = {
    "F1:  ", "F2:  ", "F3:  ", "F4:  ", "F5:  ", "F6:  ", "F7:  ",
    "F8:  ", "F9:  ", "F10: ", " + : ", " - : ", " \\ : ", " ~ : "};

// Message 15 is always message 5, a blank and message 2 ("Ins = F5 + F2").
void rebuildInsMessage() {
    messageText(Message::Ins) =
        messageText(Message::F5).str() + " " + messageText(Message::F2).str();
}

void reportMissingFile() {
    constexpr std::string_view lines[] = {"FILE \"Texts.lst\" IS NOT FOUND", "(needed only for  CW sending)",
                                          " OK ?    Any key to continue,", "        \"Alt+X\" to EXIT..."};
    startupNotice(42, 5, 72, 8, lines);
}

// The sent number as keyed: the chosen characters for 0, 1 and 9.
std::string keyedNumber() {
    const EntryLine& e = state.entry;
    std::string number = (!e.callField.empty() || !e.numberField.empty()) ? state.sentText.str()
                                                                          : state.committedSentText.str();
    for (char& c : number) {
        if (c == '0') c = state.sendZeroAs;
        if (c == '1') c = state.sendOneAs;
        if (c == '9') c = state.sendNineAs;
    }
    return number;
}

// "$" and "#" are followed by the own callsign and the sent number; the marks stay.
std::string expanded(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$') text.insert(i + 1, state.ownCall.str());
        if (text[i] == '#') text.insert(i + 1, keyedNumber());
    }
    return text;
}

// "TEST" shows CQ mode, "DE" Search mode.
void applyModeMarks(std::string_view text) {
    bool test = text.find("TEST") != std::string_view::npos;
    if (!test && text.find("DE") == std::string_view::npos) return;
    showCqSearch(test ? CqSearch::Cq : CqSearch::Search);
    placeEntryCursor();
    if (!state.cycle) return;
    if (!test)
        state.cycle->exchangeCount = 1;
    else if (state.entry.callField.empty())
        state.cycle->exchangeCount = 0;
}

// The step of a word after a blank: three steps faster in half-baud sending. Read afresh
// for every word, so a speed change during the message holds for the rest of it.
int wordStep() {
    const int set = state.cwSpeedStep;
    return state.halfBaud && set > 3 ? set - 3 : set;
}

void keyText(std::string text, bool poll) {
    state.messageStep = state.cwSpeedStep;
    state.stopSending = false;
    for (size_t i = 0; i < text.size() && !state.stopSending; ++i) {
        const char c = text[i];
        if (c == ' ') {
            state.messageStep = state.cwSpeedStep;
            keyWordGap();
            bool markFollows = i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-');
            if (!markFollows) state.messageStep = wordStep();
        } else if (c == '@') {
            if (state.entry.callField.empty()) {
                text.insert(i + 1, state.committedCall.str());
            } else {
                const std::string call = state.entry.callField.str();
                for (size_t k = 0; k < call.size() && !state.stopSending; ++k)
                    keyMessageCharacter(call[k], poll);
            }
        } else if (c == '#' || c == '$') {
            if (i > 0 && text[i - 1] == ' ') state.messageStep = state.cwSpeedStep;
        } else if (c == '+') {
            state.messageStep = std::max(1, state.messageStep - 4);
        } else if (c == '-') {
            state.messageStep = std::min(speedStepCount, state.messageStep + 4);
        } else if (c == '"' || (c >= '/' && c <= 'Z')) {
            keyMessageCharacter(c, poll);
        }
    }
}

}  // namespace

void loadMessages() {
    for (int k = 0; k < storedMessages; ++k) state.messages[k].clear();
    platform::TextFile file;
    if (file.open(platform::dataFile(fileName), platform::TextFile::Mode::Read) != 0) {
        reportMissingFile();
        return;
    }
    std::string line;
    for (int k = 0; k < storedMessages && file.readLine(line, 24); ++k) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string text = line.substr(colon + 1);
        state.messages[k] = text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    }
    file.close();
    rebuildInsMessage();
}

void saveMessages() {
    rebuildInsMessage();
    platform::TextFile file;
    file.openChecked(fileName, platform::TextFile::Mode::Replace);
    for (int k = 0; k < storedMessages; ++k)
        file.writeLine(std::string(labels[k]) + state.messages[k].str());
    const std::string rule(54, '_');
    file.writeLine("Ins = F5 + F2");
    file.writeLine(rule);
    file.writeLine();
    file.writeLine("$ = Own CallSign,  @ = Other station,  # = Sent Number");
    file.writeLine(rule);
    file.closeChecked();
}

void sendMessage(std::string_view text, bool poll) {
    if (state.mode != Mode::Cw || text.empty() || state.loggingMode == LoggingMode::Writelog) return;
    pttOn();
    // The PTT lead, exactly as set; an external keyer makes it itself.
    if (!externalKeyer()) platform::delay(state.pttDelayMs);
    applyModeMarks(text);
    keyText(expanded(std::string(text)), poll);
    finishKeying(poll);
    platform::toneOff();
    if (state.stopSending) {
        state.pendingActions.fill(PendingAction::None);
        state.pendingCount = 0;
    }
    bool enterLast = state.pendingCount > 0 &&
                     state.pendingActions[state.pendingCount - 1] == PendingAction::Enter;
    if (state.pendingCount == 0 || (enterLast && state.sendingStyle == SendingStyle::Lyra))
        pttOff();
}

void sendStoredMessage(Message m) { sendMessage(messageText(m), true); }

}  // namespace tavrix
