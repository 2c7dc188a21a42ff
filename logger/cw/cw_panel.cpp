#include "logger/cw/cw_panel.h"

#include <string>

#include "logger/clock/clock.h"
#include "logger/cw/keyer.h"
#include "logger/cw/messages.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/help.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

// A three-row box of inner width n at the window's top-left corner.
void drawSmallBox(int n) {
    platform::gotoXY(1, 1);
    platform::write('\xD5' + std::string(n, '\xCD') + '\xB8');
    platform::gotoXY(1, 2);
    platform::write('\xB3' + std::string(n, ' ') + '\xB3');
    platform::gotoXY(1, 3);
    platform::write('\xC0' + std::string(n, '\xC4') + '\xD9');
}

}  // namespace

void drawCwPanel(bool on) {
    openPanel(region::cwPanel, colour(Colour::StatusBackground), colour(Colour::StatusText));
    if (!on) return;
    for (const FKeyBox& box : fKeyBoxes) {
        platform::setWindow(box.leftColumn, 23, box.leftColumn + 6, 25);
        drawSmallBox(4);
        platform::gotoXY(2, 1);
        platform::write(box.firstLine);
        platform::gotoXY(2, 2);
        platform::write(box.secondLine);
    }
    setWindow(region::sendingStyleBox);
    drawSmallBox(8);
}

void showSenderLabel(bool open) {
    setWindow(region::senderLabel);
    platform::setBackground(colour(Colour::StatusBackground));
    platform::setTextColour(open ? 15 : 3);
    platform::write(open ? " KeyBoard sender:" : " FuncKeys sender:");
    entryLineColours();
}

namespace {

// The sender's own help toggle; its texts and columns are not the dispatcher's.
void toggleSenderHelp() {
    if (entry().line.helpShown) {
        entry().line.helpShown = false;
        openPanel(57, 1, 80, 1, 0, 7);
        platform::gotoXY(12, 1);
        platform::write("Alt+H = HELP");
        openPanel(57, 2, 80, 18, 1, 1);
    } else {
        entry().line.helpShown = true;
        openPanel(58, 1, 80, 1, 0, 14);
        platform::write("PgUp \x18         PgDwn \x19");
        display().helpPage = 0;
        showHelp();
    }
    entryLineColours();
}

// An extended key in the sender; false when the sender is to close.
bool senderExtendedKey(int scan) {
    if (scan == scan::altQ || scan == scan::altX) {
        requestQuit();
    } else if (scan == scan::altH) {
        toggleSenderHelp();
    } else if (scan == scan::altK) {
        return false;
    } else if (scan >= scan::f1 && scan <= scan::f9) {
        sendMessage(messageText(functionKeyMessage(scan - scan::f1 + 1)), false);
    } else if (scan == scan::up || scan == scan::altF10) {
        changeSpeed(SpeedChange::Faster);
    } else if (scan == scan::down || scan == scan::altF9) {
        changeSpeed(SpeedChange::Slower);
    } else if ((scan == scan::pgUp || scan == scan::pgDn) && entry().line.helpShown) {
        if (scan == scan::pgUp && display().helpPage >= 15) display().helpPage -= 15;
        if (scan == scan::pgDn && display().helpPage < 16) display().helpPage += 15;
        showHelp();
    }
    return true;
}

}  // namespace

void runKeyboardSender() {
    pttOn();
    showSenderLabel(true);
    for (;;) {
        clockTick();
        if (!platform::waitForKey(10)) continue;
        Key key = upperCase(nextKey());
        if (key.extended) {
            if (!senderExtendedKey(key.code)) break;
            continue;
        }
        const int c = key.code;
        if (c == keycode::esc) break;
        if (c == keycode::enter) {
            sendMessage("DE $", false);
        } else if (c == keycode::ctrlS) {
            settings().sidetoneOn = !settings().sidetoneOn;
        } else if (c == ' ') {
            keyTypedCharacter(' ');
        } else if (c == '+' || c == '=') {
            sendMessage(messageText(Message::Plus), false);
            if (contactComplete() && !entry().stopSending) {
                entry().contactPhase = ContactPhase::Commit;
                break;
            }
        } else if (c == '-' || c == '_') {
            sendMessage(messageText(Message::Minus), false);
        } else if (c == '\\' || c == '|') {
            sendMessage(messageText(Message::Backslash), false);
        } else if (c >= '"' && c <= 128) {
            keyTypedCharacter(c);
        }
    }
    pttOff();
    showSenderLabel(false);
}

}  // namespace tavrix
