/*
 * Shows the key summary page by page and puts the title bar back when it is closed. The page is
 * kept in display().helpPage as the number of lines before it, so the paging functions only move
 * that offset within its limits and call showHelp to draw again. The offset must stay between 0
 * and 51, since showHelp reads 17 lines from it without a check of its own.
 */
#include "logger/screen/help.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int linesPerPage = 17;

// The 68 entries make four full pages of 17, the empty ones filling up the last. Lines are known
// by position: redLine counts from 1, so a line put in or taken out before a red one means
// changing its numbers too. In a text with an arrow, a hex digit straight after \x18 or \x19 would
// be read as part of the escape.
constexpr std::array<std::string_view, 68> helpLines = {
    "Alt+A   Set AUTO-CQ delay",   "Alt+B/V Bands \x18\x19",       "Alt+C   Set CQ/S&P",
    "Alt+D   Check Call",          "Alt+E   Edit Log",             "Alt+H   Help On/Off",
    "Alt+I   Inc Rec_Number",      "Alt+J   Inc Sent_NR",          "Alt+K   Keyboard On/Off",
    "Alt+L   Set PTT Delay",       "Alt+M   Change Mode",          "Alt+N   Set new Sent_NR",
    "Alt+O   Oblasts list",        "Alt+Q   Exit program",         "Alt+S   Edit CW speed",
    "Alt+T   Edit CW MSGs",        "Alt+U  Undelete last QSO",     "Alt+W   Clear QSO",
    "Alt+X   Exit program",        "Alt+Y   Delete last QSO",      "Alt+0   Edit sending \"0\"",
    "Alt+1   Edit sending \"1\"",  "Alt+9   Edit sending \"9\"",  "Alt+F1/F2  Bands \x18\x19",
    "Alt+F9/F10 CW Speed \x18\x19", "Ctrl+Back  Set colours",     "Ctrl+C  Show needed mult",
    "Ctrl+D     Set new DATE",     "Ctrl+S     Sound On/Off",      "Ctrl+T     Set UTC",
    "        (WriteLog mode)",     "Ctrl+W     Clear QSO",         "Ctrl+F1/F2 Change Mode",
    "Ctrl+PgUp  Inc Sent_NR",      "Ctrl+PgDwn Dec Sent_NR",       "Ctrl+Enter Logging QSO",
    "           (no sending)",     "Shift+Tab VEGA or LYRA",       "         sending styles",
    "  \x18        Edit Log",      "F1-F10     Send message",       " F10     CQ AutoSender",
    " Ins     Send STN + NR",      "PageUp   Send STN + NR",       "          and logging",
    "  -      Send \"TU\"+ NR",    "          and logging",        "  \\      Send \"?\"",
    "  *      Half-baud send",     " Esc     Delete Stn/Rec",      "        or STOP Sending",
    // The DX cluster node's keys and settings, and the band map's marks.
    "Ctrl+G  Go to next spot",     "Alt+G   Cluster window",       "Alt+P   Spot call to node",
    "",                            "Band map, no call typed:",     " M   new multiplier",
    " H   home area",              " --- the radio's QRG",         "",
    "tavrix.conf:",                " cluster = HOST:PORT",         " cluster-login = CALL",
    " cluster-command = TEXT",     " spot-minutes = 30",           "",
    "",                            "",
};

// Lines 3, 26, 38 and 39 are red.
bool redLine(int number) { return number == 3 || number == 26 || number == 38 || number == 39; }

}  // namespace

void showHelp() {
    openPanel(56, 1, 80, 1, colour(Colour::StatusBackground), 14);
    platform::write("PgUp \x18           PgDwn \x19");
    // The background is set before the window is cleared, so that the cleared cells take the
    // editor's colour.
    platform::setBackground(colour(Colour::EditorBackground));
    setWindow(region::helpWindow);
    platform::clearWindow();
    for (int i = 1; i <= linesPerPage; ++i) {
        int number = display().helpPage + i;
        platform::gotoXY(1, i);
        platform::setTextColour(redLine(number) ? 4 : colour(Colour::EditorText));
        platform::write(" ");
        platform::write(helpLines[number - 1]);
    }
    entryLineColours();
}

void closeHelp() {
    // Only the flag and the title bar change here; the cells of the help window stay as they are.
    entry().line.helpShown = false;
    openPanel(region::titleRight, colour(Colour::StatusBackground), 7);
    platform::gotoXY(14, 1);
    platform::write("Alt+H = Help");
}

void helpPageUp() {
    // From 34 this goes to 17, then to 0, and stays there.
    display().helpPage = std::max(display().helpPage - linesPerPage, 0);
    showHelp();
}

void helpPageDown() {
    // 68 - 17 = 51, the last offset that still fills a page: 0, 17, 34, 51, and further calls stay
    // at 51.
    const int lastPage = static_cast<int>(helpLines.size()) - linesPerPage;
    display().helpPage = std::min(display().helpPage + linesPerPage, lastPage);
    showHelp();
}

}  // namespace tavrix
