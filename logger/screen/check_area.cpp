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

// The check area's rows in use: under the help window only the last two.
Region shownCheckRows() {
    Region rows = region::checkArea;
    rows.top = entry().line.helpShown ? region::checkFooter.top : display().checkFirstRow;
    return rows;
}

std::string padded(std::string_view text, size_t width) {
    std::string s(text.substr(0, std::min(width, text.size())));
    return s + std::string(width - s.size(), ' ');
}

void showDupe(const std::string& key) {
    entry().line.isDupe = true;
    openPanel(region::checkFooter, colour(Colour::CheckText), colour(Colour::CheckBackground));
    platform::writeLine(heading);
    platform::setTextColour(15);
    if (const QsoRecord* record = latestContact(key, entry().band, entry().mode))
        platform::write(contactSummary(*record));
    setWindow(region::dupeMark);
    platform::setTextColour(14);
    platform::setBackground(4);
    platform::write(" DUPE ");
}

// Writes one partial match into its slot of the check area.
void showMatch(const WorkedEntry& match, int slot) {
    int column = region::checkArea.left + 8 * (slot / display().checkPerColumn);
    int row = display().checkFirstRow + slot % display().checkPerColumn;
    setWindow(region::wholeScreen);
    platform::gotoXY(column, row);
    platform::setBackground(colour(Colour::CheckBackground));
    platform::setTextColour(
        colour(workedAt(match, entry().workedColumn) ? Colour::WorkedText : Colour::CheckText));
    platform::write(match.view().substr(0, 8));
}

}  // namespace

void showWorkedBefore() {
    EntryLine& e = entry().line;
    openPanel(region::dupeMark, colour(Colour::EntryBackground), colour(Colour::EntryText));
    openPanel(shownCheckRows(), colour(Colour::CheckBackground), colour(Colour::CheckText));
    const std::string& typed = e.callField.str();
    if (typed.size() >= 2) {
        e.isDupe = false;
        const PartialMatches matches = partialMatches(typed);
        if (!e.helpShown) {
            const int shown =
                std::min<int>(display().checkMaxShown, static_cast<int>(matches.entries.size()));
            for (int slot = 0; slot < shown; ++slot) showMatch(*matches.entries[slot], slot);
        }
        if (matches.same && workedAt(*matches.same, entry().workedColumn))
            showDupe(padded(typed, 10));
    }
    entryLineColours();
    setWindow(region::callWindow);
    platform::gotoXY(static_cast<int>(e.cursor) + 1, 1);
}

void showCallHistory() {
    display().checkFirstRow = 2;
    display().checkMaxShown = 50;
    display().checkPerColumn = 17;
    const std::string key = padded(entry().line.callField.str(), 8);
    bool first = true;
    for (const QsoRecord& record : logBook().records()) {
        if (record.call.view().substr(0, 8) != key) continue;
        if (first) {
            openPanel(region::checkArea, colour(Colour::CheckBackground),
                      colour(Colour::CheckText));
            platform::writeLine(heading);
            first = false;
        }
        platform::writeLine(contactSummary(record));
    }
    entryLineColours();
    placeEntryCursor();
}

void showNeededOn() {
    const int area = entry().areaIndex;
    if (area == 0) return;
    bool all = true;
    for (int band = 1; band <= bandCount; ++band) all = all && tally().multWorked(area, band);
    if (all) return;
    openPanel(region::checkFooter, colour(Colour::CheckBackground), colour(Colour::CheckText));
    const auto& table = tables().prefixTable;
    platform::write((area <= static_cast<int>(table.size()) ? areaName(table[area - 1]) : "") +
                    " needed on:");
    platform::writeLine();
    for (int band = 1; band <= bandCount; ++band)
        if (!tally().multWorked(area, band)) platform::write(std::string(bandOf(band).shortLabel) + "  ");
    entryLineColours();
}

void clearCheckArea() {
    setWindow(shownCheckRows());
    platform::setBackground(colour(Colour::CheckBackground));
    platform::clearWindow();
    entryLineColours();
}

}  // namespace tavrix
