#include "logger/cw/caller_morse.h"

#include "logger/cw/keyer.h"
#include "logger/cw/sending_sequence.h"
#include "logger/screen/entry_line.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {

void soundCallerReply(const std::string& reply) {
    const SimulatedCaller& caller = training().caller;
    platform::delay(settings().pttDelayMs);  // the PTT lead, exactly as set
    entry().stopSending = false;
    for (char c : reply) {
        if (c == ' ')
            unitPause(2, caller.callerStep);
        else if (c == '"' || (c >= '/' && c <= 'Z'))
            soundCallerCharacter(c, caller.callerPitch, caller.callerStep);
        if (entry().stopSending) break;
    }
    platform::toneOff();
}

void callerSendingKey() {
    Key key = upperCase(nextKey());
    if (key.extended) {
        const int scan = key.code;
        if (scan >= scan::f1 && scan <= scan::f10) {
            platform::toneOff();
            queueAction(sending(functionKeyMessage(scan - scan::f1 + 1)));
            entry().stopSending = true;
        } else if (scan == scan::ins || scan == scan::pgUp) {
            queueAction(sending(Message::Ins));
        } else if (scan == scan::pgDn) {
            queueAction(sending(Message::Plus));
        } else {
            duringSendingExtendedKey(scan);
        }
        return;
    }
    if (key.code == '+' || key.code == '-') {
        platform::toneOff();
        queueAction(key.code == '+' ? sending(Message::Plus) : sending(Message::Minus));
        entry().stopSending = true;
        return;
    }
    placeEntryCursor();
    handleEntryKey(key);
}

}  // namespace tavrix
