#include "logger/screen/check_area.h"

#include <algorithm>
#include <string>

#include "logger/scoring/prefix_table.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr std::string_view heading = " Mc  MD UT     Sent Rcvd";

// A contact's line under the heading.
std::string contactSummary(const QsoRecord& r) {
    return " " + r.band.str() + " " + r.mode.str() + " " + std::string(r.hour()) + ":" +
           std::string(r.minute()) + "  " + r.sent.str() + " " + r.received.str();
}

std::string padded(std::string_view text, size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    return s + std::string(width - s.size(), ' ');
}

void showDupe(const std::string& key) {
    state.entry.isDupe = true;
    openPanel(55, 19, 80, 20, colour(Colour::CheckText), colour(Colour::CheckBackground));
    platform::writeLine(heading);
    platform::setTextColour(15);
    if (const QsoRecord* record = latestContact(key, state.band, state.mode))
        platform::write(contactSummary(*record));
    platform::setWindow(44, 21, 53, 21);
    platform::setTextColour(14);
    platform::setBackground(4);
    platform::write(" DUPE ");
}

// Writes one partial match into its slot of the check area.
void showMatch(const std::string& entry, int slot) {
    int column = 55 + 8 * (slot / state.checkPerColumn);
    int row = state.checkFirstRow + slot % state.checkPerColumn;
    platform::setWindow(1, 1, 80, 25);
    platform::gotoXY(column, row);
    platform::setBackground(colour(Colour::CheckBackground));
    platform::setTextColour(
        colour(workedAt(entry, state.workedColumn) ? Colour::WorkedText : Colour::CheckText));
    platform::write(std::string_view(entry).substr(0, 8));
}

}  // namespace

void showWorkedBefore() {
    EntryLine& e = state.entry;
    openPanel(44, 21, 53, 21, colour(Colour::EntryBackground), colour(Colour::EntryText));
    openPanel(55, e.helpShown ? 19 : state.checkFirstRow, 80, 20, colour(Colour::CheckBackground),
              colour(Colour::CheckText));
    const std::string& typed = e.callField.str();
    if (typed.size() >= 2) {
        e.isDupe = false;
        const PartialMatches matches = partialMatches(typed);
        if (!e.helpShown) {
            const int shown =
                std::min<int>(state.checkMaxShown, static_cast<int>(matches.entries.size()));
            for (int slot = 0; slot < shown; ++slot) showMatch(*matches.entries[slot], slot);
        }
        if (matches.same && workedAt(*matches.same, state.workedColumn))
            showDupe(padded(typed, 10));
    }
    entryLineColours();
    platform::setWindow(20, 21, 32, 21);
    platform::gotoXY(static_cast<int>(e.cursor) + 1, 1);
}

void showCallHistory() {
    state.checkFirstRow = 2;
    state.checkMaxShown = 50;
    state.checkPerColumn = 17;
    const std::string key = padded(state.entry.callField.str(), 8);
    bool first = true;
    for (const QsoRecord& record : state.qsoList) {
        if (record.call.view().substr(0, 8) != key) continue;
        if (first) {
            openPanel(55, 2, 80, 20, colour(Colour::CheckBackground), colour(Colour::CheckText));
            platform::writeLine(heading);
            first = false;
        }
        platform::writeLine(contactSummary(record));
    }
    entryLineColours();
    placeEntryCursor();
}

void showNeededOn() {
    const int area = state.areaIndex;
    if (area == 0) return;
    const auto& flags = state.multWorked[area];
    if (std::all_of(flags.begin(), flags.end(), [](bool f) { return f; })) return;
    openPanel(55, 19, 80, 20, colour(Colour::CheckBackground), colour(Colour::CheckText));
    const auto& table = state.prefixTable;
    platform::write((area <= static_cast<int>(table.size()) ? areaName(table[area - 1]) : "") +
                    " needed on:");
    platform::writeLine();
    for (int band = 1; band <= bandCount; ++band)
        if (!flags[band - 1]) platform::write(std::string(bandOf(band).shortLabel) + "  ");
    entryLineColours();
}

void clearCheckArea() {
    platform::setWindow(55, state.entry.helpShown ? 19 : state.checkFirstRow, 80, 20);
    platform::setBackground(colour(Colour::CheckBackground));
    platform::clearWindow();
    entryLineColours();
}

}  // namespace tavrix
