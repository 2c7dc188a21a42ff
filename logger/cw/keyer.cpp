#include "logger/cw/keyer.h"

#include <string>

#include "logger/clock/clock.h"
#include "logger/cw/caller_morse.h"
#include "logger/cw/sending_sequence.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/check_area.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "logger/voice/voice_keyer.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

void writePort(uint8_t value) {
    keying().port.lines = value;
    if (keying().port.address != 0) platform::portWrite(keying().port.address, value);
}

// Units of a message: the step is read for each, then a waiting key is handled.
void messageUnits(int count, bool poll) {
    for (int i = 0; i < count; ++i) {
        unitPause(1, entry().messageStep);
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
    if (!entry().line.callChanged) return;
    showWorkedBefore();
    entry().line.callChanged = false;
}

bool keyable(char c) { return c >= '"' && c <= 'Z'; }

// A keyer that times the Morse itself gets the character at the speed of the step.
void handOver(platform::Keyer& keyer, int c, int step) {
    if (c != ' ' && (!keyable(static_cast<char>(c)) || tables().morseTable[c].empty())) return;
    keying().wordHandedOver = c != ' ';
    keyer.setSpeed(wordsPerMinute(step));
    keyer.send(c == '\'' ? '"' : static_cast<char>(c));  // both are SN here
}

}  // namespace

platform::Keyer* externalKeyer() {
    return keying().port.address ? platform::keyer(keying().port.address) : nullptr;
}

namespace {

// One Morse character: each element sounded (and keyed), then the character gap, the
// stop flag looked at after every element and gap; `units` waits and polls.
template <typename Units>
void sendCharacter(char c, int hz, bool keyPort, Units units) {
    if (!keyable(c)) return;
    for (char d : tables().morseTable[static_cast<unsigned char>(c)]) {
        if (keyPort) writePort(keying().port.keyDownByte);
        if (hz) platform::toneOn(hz);
        units(d - '0');
        if (keyPort) writePort(keying().port.pttByte);
        platform::toneOff();
        units(1);
        if (entry().stopSending) return;
    }
    clockTick();
    for (int i = 0; i < 2; ++i) {
        units(1);
        if (entry().stopSending) return;
    }
    refreshWhenCallChanged();
}

}  // namespace

void keyMessageCharacter(char c, bool poll) {
    entry().line.callChanged = false;
    auto units = [poll](int n) { messageUnits(n, poll); };
    // An external keyer keys it; the character's time still passes here, so that the
    // sequence, its marks and the keys typed meanwhile keep their meaning.
    if (platform::Keyer* keyer = externalKeyer()) {
        handOver(*keyer, c, entry().messageStep);
        sendCharacter(c, 0, false, units);
        return;
    }
    sendCharacter(c, settings().sidetoneOn ? sidetoneHz : 0, true, units);
}

void keyWordGap() {
    // A blank before the first word, or after another blank, is no gap for the keyer.
    platform::Keyer* keyer = externalKeyer();
    if (keyer && keying().wordHandedOver) handOver(*keyer, ' ', settings().cwSpeedStep);
    unitPause(2, settings().cwSpeedStep);
}

void finishKeying(bool poll) {
    platform::Keyer* keyer = externalKeyer();
    if (!keyer) return;
    // The keyer holds about a character when the message's own time is over; one that is
    // still busy long after (stuck, or a paddle held) is stopped rather than waited for.
    constexpr int patienceMs = 10000;
    for (int waited = 0; !entry().stopSending && keyer->busy(); waited += 10) {
        if (waited >= patienceMs) {
            keyer->abort();
            const auto name = cwPortNames[static_cast<size_t>(settings().cwPort - 1)];
            const std::string port(name.substr(1));
            platform::notify("The keyer on " + port + " is still busy: the message is stopped");
            break;
        }
        if (!poll)
            platform::delay(10);
        else if (platform::waitForKey(10))
            duringSendingKey();
    }
    if (entry().stopSending) keyer->abort();
    keying().wordHandedOver = false;
}

void keyTypedCharacter(int c) {
    const int step = settings().cwSpeedStep;
    if (platform::Keyer* keyer = externalKeyer()) {
        handOver(*keyer, c, step);  // as it is typed: the keyer holds what waits
        return;
    }
    if (c == ' ') {
        unitPause(6, step);
        return;
    }
    if (c >= 0 && c < 128) {
        for (char d : tables().morseTable[c]) {
            writePort(keying().port.keyDownByte);
            if (settings().sidetoneOn) platform::toneOn(sidetoneHz);
            unitPause(d - '0', step);
            writePort(keying().port.pttByte);
            platform::toneOff();
            unitPause(1, step);
        }
    }
    unitPause(2, step);
}

void soundCallerCharacter(char c, int hz, int step) {
    entry().stopSending = false;
    entry().line.callChanged = false;
    sendCharacter(c, hz, false, [step](int n) { callerUnits(n, step); });
}

long unitsUs(int units, int step, UnitCarry& carry) {
    const int wpm = wordsPerMinute(step);
    const long owed = units * 1200000L + static_cast<long>(carry.parts) * wpm / carry.wpm;
    carry = {static_cast<int>(owed % wpm), wpm};
    return owed / wpm;
}

void unitPause(int units, int step) { platform::delayUs(unitsUs(units, step, keying().unitCarry)); }

void pttOn() {
    platform::setKeyingActive(true);
    writePort(keying().port.pttByte);
    if (platform::Keyer* keyer = externalKeyer()) keyer->setPttLead(settings().pttDelayMs);
}
void pttOff() {
    writePort(keying().port.idleByte);
    platform::setKeyingActive(false);
}
void idleLines() {
    voicePttOff(false);
    if (keying().port.lines != keying().port.idleByte) pttOff();
}

void changeSpeed(SpeedChange change) {
    if (change == SpeedChange::Faster && settings().cwSpeedStep > 1) --settings().cwSpeedStep;
    if (change == SpeedChange::Slower && settings().cwSpeedStep < speedStepCount) ++settings().cwSpeedStep;
    setWindow(region::speed);
    platform::setBackground(colour(Colour::StatusBackground));
    platform::setTextColour(colour(Colour::StatusText));
    platform::clearWindow();
    platform::write(std::to_string(wordsPerMinute(settings().cwSpeedStep)) + " WpM");
    entryLineColours();
}

void beep(int hz, int ms) {
    platform::toneOn(hz);
    platform::delay(ms);
    platform::toneOff();
}

}  // namespace tavrix
