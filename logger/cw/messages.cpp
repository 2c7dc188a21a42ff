#include "logger/cw/messages.h"

#include <algorithm>
#include <string>
#include <utility>

#include "logger/cw/keyer.h"
#include "logger/cw/sending_sequence.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/form_fields.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "logger/voice/voice_keyer.h"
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
    const EntryLine& e = entry().line;
    std::string number = (!e.callField.empty() || !e.numberField.empty()) ? entry().sentText.str()
                                                                          : entry().committedSentText.str();
    for (char& c : number) {
        if (c == '0') c = settings().sendZeroAs;
        if (c == '1') c = settings().sendOneAs;
        if (c == '9') c = settings().sendNineAs;
    }
    return number;
}

// "$" and "#" are followed by the own callsign and the sent number; the marks stay.
std::string expanded(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$') text.insert(i + 1, settings().ownCall.str());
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
    if (!test)
        entry().cycle.exchangeCount = 1;
    else if (entry().line.callField.empty())
        entry().cycle.exchangeCount = 0;
}

// The step of a word after a blank: three steps faster in half-baud sending. Read afresh
// for every word, so a speed change during the message holds for the rest of it.
int wordStep() {
    const int set = settings().cwSpeedStep;
    return settings().halfBaud && set > 3 ? set - 3 : set;
}

void keyText(std::string text, bool poll) {
    entry().messageStep = settings().cwSpeedStep;
    entry().stopSending = false;
    for (size_t i = 0; i < text.size() && !entry().stopSending; ++i) {
        const char c = text[i];
        if (c == ' ') {
            entry().messageStep = settings().cwSpeedStep;
            keyWordGap();
            bool markFollows = i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-');
            if (!markFollows) entry().messageStep = wordStep();
        } else if (c == '@') {
            if (entry().line.callField.empty()) {
                text.insert(i + 1, entry().committedCall.str());
            } else {
                const std::string call = entry().line.callField.str();
                for (size_t k = 0; k < call.size() && !entry().stopSending; ++k)
                    keyMessageCharacter(call[k], poll);
            }
        } else if (c == '#' || c == '$') {
            if (i > 0 && text[i - 1] == ' ') entry().messageStep = settings().cwSpeedStep;
        } else if (c == '+') {
            entry().messageStep = std::max(1, entry().messageStep - 4);
        } else if (c == '-') {
            entry().messageStep = std::min(speedStepCount, entry().messageStep + 4);
        } else if (c == '"' || (c >= '/' && c <= 'Z')) {
            keyMessageCharacter(c, poll);
        }
    }
}

}  // namespace

void loadMessages() {
    for (int k = 0; k < storedMessages; ++k) settings().messages[k].clear();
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
        settings().messages[k] = text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    }
    file.close();
    rebuildInsMessage();
}

void saveMessages() {
    rebuildInsMessage();
    platform::TextFile file;
    file.openChecked(fileName, platform::TextFile::Mode::Replace);
    for (int k = 0; k < storedMessages; ++k)
        file.writeLine(std::string(labels[k]) + settings().messages[k].str());
    const std::string rule(54, '_');
    file.writeLine("Ins = F5 + F2");
    file.writeLine(rule);
    file.writeLine();
    file.writeLine("$ = Own CallSign,  @ = Other station,  # = Sent Number");
    file.writeLine(rule);
    file.closeChecked();
}

void sendMessage(std::string_view text, bool poll) {
    if (entry().mode != Mode::Cw || text.empty() || settings().loggingMode == LoggingMode::Writelog) return;
    pttOn();
    // Made ready before the lead, so that the first mark begins on the lead's deadline.
    applyModeMarks(text);
    std::string keyed = expanded(std::string(text));
    // The PTT lead, exactly as set; an external keyer makes it itself.
    if (!externalKeyer()) platform::delay(settings().pttDelayMs);
    keyText(std::move(keyed), poll);
    finishKeying(poll);
    platform::toneOff();
    if (entry().stopSending) entry().pending.clearForStop();
    const bool enterLast = entry().pending.last() == PendingAction::Enter;
    if (entry().pending.empty() || (enterLast && settings().sendingStyle == SendingStyle::Lyra))
        pttOff();
}

std::string messageFile(Message m) {
    switch (m) {
        case Message::Plus: return "plus";
        case Message::Minus: return "minus";
        case Message::Backslash: return "backslash";
        case Message::Tilde: return "tilde";
        default: return "F" + std::to_string(static_cast<int>(m));
    }
}

namespace {

// The worked callsign as "@" stands for it: the one typed, or the one just logged.
std::string workedCall() {
    return entry().line.callField.empty() ? entry().committedCall.str() : entry().line.callField.str();
}

// In SSB a stored message is spoken where CW would key it, with the same marks, the same
// keys handled meanwhile and the PTT kept for a message that waits in the queue.
void speakStoredMessage(Message m) {
    const std::string_view text = messageText(m);
    if (text.empty() || settings().loggingMode == LoggingMode::Writelog) return;
    applyModeMarks(text);
    const SpokenMarks marks{workedCall(), keyedNumber(), settings().ownCall.str()};
    std::vector<std::string> files;
    if (m == Message::Ins) {  // message 5 and message 2, each from its own file
        files = spokenFiles(messageFile(Message::F5), messageText(Message::F5), marks);
        for (std::string& file : spokenFiles(messageFile(Message::F2), messageText(Message::F2), marks))
            files.push_back(std::move(file));
    } else {
        files = spokenFiles(messageFile(m), text, marks);
    }
    entry().stopSending = false;
    speakFiles(files, duringSendingKey);
    if (entry().stopSending) entry().pending.clearForStop();
    const bool enterLast = entry().pending.last() == PendingAction::Enter;
    if (entry().pending.empty() || (enterLast && settings().sendingStyle == SendingStyle::Lyra))
        voicePttOff(!entry().stopSending);
}

}  // namespace

void sendStoredMessage(Message m, bool afterGap) {
    if (entry().mode == Mode::Ssb)
        speakStoredMessage(m);
    else
        sendMessage((afterGap ? " " : "") + messageText(m).str(), true);
}

}  // namespace tavrix
