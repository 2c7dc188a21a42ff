#include "logger/cw/keyer.h"

#include <string>

#include "logger/clock/clock.h"
#include "logger/cw/caller_morse.h"
#include "logger/cw/sending_sequence.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

void writePort(uint8_t value) {
    state.keyingPort.lines = value;
    if (state.keyingPort.address != 0) platform::portWrite(state.keyingPort.address, value);
}

// Units of a message: the step is read for each, then a waiting key is handled.
void messageUnits(int count, bool poll) {
    for (int i = 0; i < count; ++i) {
        unitPause(1, state.messageStep);
        if (poll && platform::keyAvailable()) duringSendingKey();
    }
}

void callerUnits(int count, int step) {
    for (int i = 0; i < count; ++i) {
        unitPause(1, step);
        if (platform::keyAvailable()) callerSendingKey();
    }
}

void refreshWhenCallChanged() {
    if (!state.entry.callChanged) return;
    showWorkedBefore();
    state.entry.callChanged = false;
}

bool keyable(char c) { return c >= '"' && c <= 'Z'; }

// A word of a message has gone to an external keyer: a blank ends it.
bool wordHandedOver = false;

// A keyer that times the Morse itself gets the character at the speed of the step.
void handOver(platform::Keyer& keyer, int c, int step) {
    if (c != ' ' && (!keyable(static_cast<char>(c)) || state.morseTable[c].empty())) return;
    wordHandedOver = c != ' ';
    keyer.setSpeed(wordsPerMinute(step));
    keyer.send(c == '\'' ? '"' : static_cast<char>(c));  // both are SN here
}

}  // namespace

platform::Keyer* externalKeyer() {
    return state.keyingPort.address ? platform::keyer(state.keyingPort.address) : nullptr;
}

namespace {

// One Morse character: each element sounded (and keyed), then the character gap, the
// stop flag looked at after every element and gap; `units` waits and polls.
template <typename Units>
void sendCharacter(char c, int hz, bool keyPort, Units units) {
    if (!keyable(c)) return;
    for (char d : state.morseTable[static_cast<unsigned char>(c)]) {
        if (keyPort) writePort(state.keyingPort.keyDownByte);
        if (hz) platform::toneOn(hz);
        units(d - '0');
        if (keyPort) writePort(state.keyingPort.pttByte);
        platform::toneOff();
        units(1);
        if (state.stopSending) return;
    }
    clockTick();
    for (int i = 0; i < 2; ++i) {
        units(1);
        if (state.stopSending) return;
    }
    refreshWhenCallChanged();
}

}  // namespace

void keyMessageCharacter(char c, bool poll) {
    state.entry.callChanged = false;
    auto units = [poll](int n) { messageUnits(n, poll); };
    // An external keyer keys it; the character's time still passes here, so that the
    // sequence, its marks and the keys typed meanwhile keep their meaning.
    if (platform::Keyer* keyer = externalKeyer()) {
        handOver(*keyer, c, state.messageStep);
        sendCharacter(c, 0, false, units);
        return;
    }
    sendCharacter(c, state.sidetoneOn ? sidetoneHz : 0, true, units);
}

void keyWordGap() {
    // A blank before the first word, or after another blank, is no gap for the keyer.
    platform::Keyer* keyer = externalKeyer();
    if (keyer && wordHandedOver) handOver(*keyer, ' ', state.cwSpeedStep);
    unitPause(2, state.cwSpeedStep);
}

void finishKeying(bool poll) {
    platform::Keyer* keyer = externalKeyer();
    if (!keyer) return;
    // The keyer holds about a character when the message's own time is over; one that is
    // still busy long after (stuck, or a paddle held) is stopped rather than waited for.
    constexpr int patienceMs = 10000;
    for (int waited = 0; !state.stopSending && keyer->busy(); waited += 10) {
        if (waited >= patienceMs) {
            keyer->abort();
            break;
        }
        if (!poll)
            platform::delay(10);
        else if (platform::waitForKey(10))
            duringSendingKey();
    }
    if (state.stopSending) keyer->abort();
    wordHandedOver = false;
}

void keyTypedCharacter(int c) {
    const int step = state.cwSpeedStep;
    if (platform::Keyer* keyer = externalKeyer()) {
        handOver(*keyer, c, step);  // as it is typed: the keyer holds what waits
        return;
    }
    if (c == ' ') {
        unitPause(6, step);
        return;
    }
    if (c >= 0 && c < 128) {
        for (char d : state.morseTable[c]) {
            writePort(state.keyingPort.keyDownByte);
            if (state.sidetoneOn) platform::toneOn(sidetoneHz);
            unitPause(d - '0', step);
            writePort(state.keyingPort.pttByte);
            platform::toneOff();
            unitPause(1, step);
        }
    }
    unitPause(2, step);
}

void soundCallerCharacter(char c, int hz, int step) {
    state.stopSending = false;
    state.entry.callChanged = false;
    sendCharacter(c, hz, false, [step](int n) { callerUnits(n, step); });
}

int unitsMs(int units, int step, int& carryUs) {
    carryUs += units * unitMicroseconds(step);
    const int ms = carryUs / 1000;
    carryUs -= ms * 1000;
    return ms;
}

void unitPause(int units, int step) { platform::delay(unitsMs(units, step, state.unitCarryUs)); }

void pttOn() {
    platform::setKeyingActive(true);
    writePort(state.keyingPort.pttByte);
    if (platform::Keyer* keyer = externalKeyer()) keyer->setPttLead(state.pttDelayMs);
}
void pttOff() {
    writePort(state.keyingPort.idleByte);
    platform::setKeyingActive(false);
}
void idleLines() {
    if (state.keyingPort.lines != state.keyingPort.idleByte) pttOff();
}

void changeSpeed(SpeedChange change) {
    if (change == SpeedChange::Faster && state.cwSpeedStep > 1) --state.cwSpeedStep;
    if (change == SpeedChange::Slower && state.cwSpeedStep < speedStepCount) ++state.cwSpeedStep;
    platform::setWindow(73, 22, 80, 22);
    platform::setBackground(colour(Colour::StatusBackground));
    platform::setTextColour(colour(Colour::StatusText));
    platform::clearWindow();
    platform::write(std::to_string(wordsPerMinute(state.cwSpeedStep)) + " WpM");
    entryLineColours();
}

void beep(int hz, int ms) {
    platform::toneOn(hz);
    platform::delay(ms);
    platform::toneOff();
}

}  // namespace tavrix
