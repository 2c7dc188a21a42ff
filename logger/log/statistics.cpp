/*
 * Paints the score window in two passes. drawScoreFrame lays down the bars, boxes and labels that
 * stay put, and showStatistics then writes the tally's figures between them, so the frame has to
 * be drawn first. Both place a band on row 4 plus its number, which keeps label and figures on one
 * line.
 */
#include "logger/log/statistics.h"

#include <cstdio>
#include <string>

#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

void writeAt(int column, int row, std::string_view text) {
    platform::gotoXY(column, row);
    platform::write(text);
}

}  // namespace

void drawScoreFrame() {
    openPanel(region::titleBar, colour(Colour::StatusBackground), 15);
    writeAt(20, 1, "TAVRIX INTERNATIONAL CONTEST");
    platform::setTextColour(7);
    writeAt(68, 1, "Alt+H = HELP");
    openPanel(region::operatingArea, colour(Colour::AreaBackground), 7);
    // Opening a panel makes it the window that positions count from, so the whole screen is chosen
    // again before the boxes and labels are placed.
    setWindow(region::wholeScreen);
    drawBox(13, 2, 54, 12, colour(Colour::FrameText));
    writeAt(15, 3, "Band  Time  % of     QSOs:   Points");
    writeAt(15, 4, "      h:m  result   CW  SSB");
    for (int band = 1; band <= bandCount; ++band) writeAt(15, 4 + band, bandOf(band).label);
    if (settings().loggingMode == LoggingMode::Writelog) {
        writeAt(2, 5, "WRITELOG");
        writeAt(4, 6, "mode");
    } else {
        writeAt(2, 7, "QSOs/hour:");
    }
    writeAt(6, 10, "Total:");
    drawBox(2, 12, 54, 22, colour(Colour::FrameText));
    writeAt(4, 13, "Mc  Md  UT      Station      Sent Rec   Pts DXCC");
    // Goes over the box's top edge on row 12, so it has to follow drawBox.
    writeAt(3, 12, " " + settings().ownCall.str() + " ");
    openPanel(14, 11, 29, 11, colour(Colour::EntryBackground), colour(Colour::EntryText));
    platform::write(" Sum");
}

namespace {

// A number right-aligned in the width.
std::string alignedNumber(long value, size_t width) { return rightAligned(std::to_string(value), width); }

// Hours right-aligned in two, a colon, minutes in two digits: 65 minutes give " 1:05".
std::string hoursMinutes(int minutes) {
    std::string m = std::to_string(minutes % 60);
    return alignedNumber(minutes / 60, 2) + ":" + (m.size() < 2 ? "0" : "") + m;
}

// Seven columns with the sign, the same width as the fixed shares in the total row.
std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.1f%%", share);
    return text;
}

// The columns of 5, 5 and 7 and the five blanks make 22; with a leading blank, 5 for the time and
// 7 for the share, they fill the 35 columns of writeRow's panel.
std::string figures(const std::array<long, 4>& stats) {
    return alignedNumber(stats[0], 5) + alignedNumber(stats[1], 5) + alignedNumber(stats[2], 7) +
           "     ";
}

void writeRow(int row, bool current, const std::string& text) {
    selectPanel(19, row, 53, row,
                colour(current ? Colour::EntryBackground : Colour::AreaBackground),
                colour(current ? Colour::EntryText : Colour::FrameText));
    platform::write(text);
}

}  // namespace

void showStatistics() {
    const Tally& t = tally();
    const long total = t.totals()[2];
    for (int band = 1; band <= bandCount; ++band) {
        const Counters& counters = t.bandCounters(band);
        // Without points the share is 0, which avoids a division by zero; 150 of 600 points give
        // 25.0.
        const double share =
            total > 0 ? 100.0 * static_cast<double>(counters[2]) / static_cast<double>(total) : 0.0;
        writeRow(4 + band, band == entry().band,
                 " " + hoursMinutes(t.bandMinutes(band)) + percent(share) + figures(counters));
    }
    selectPanel(2, 11, 10, 11, colour(Colour::EntryBackground), colour(Colour::EntryText));
    platform::write(alignedNumber(total, 9));
    const int minutes = t.totalMinutes();
    // Whole hours decide: 1499 minutes still show 24:59, while 1500 leave the digits blank.
    const std::string time = minutes == 0 ? "00:00" : minutes / 60 > 24 ? "  :  " : hoursMinutes(minutes);
    writeRow(11, true, " " + time + (total > 0 ? " 100.0%" : "   0.0%") + figures(t.totals()));
    platform::setBackground(colour(Colour::EntryBackground));
    platform::setTextColour(colour(Colour::EntryText));
}

}  // namespace tavrix
