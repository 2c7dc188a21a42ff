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
    openPanel(1, 1, 80, 1, colour(Colour::StatusBackground), 15);
    writeAt(20, 1, "TAVRIX INTERNATIONAL CONTEST");
    platform::setTextColour(7);
    writeAt(68, 1, "Alt+H = HELP");
    openPanel(1, 2, 80, 22, colour(Colour::AreaBackground), 7);
    platform::setWindow(1, 1, 80, 25);
    drawBox(13, 2, 54, 12, colour(Colour::FrameText));
    writeAt(15, 3, "Band  Time  % of     QSOs:   Points");
    writeAt(15, 4, "      h:m  result   CW  SSB");
    for (int band = 1; band <= bandCount; ++band) writeAt(15, 4 + band, bandOf(band).label);
    if (state.loggingMode == LoggingMode::Writelog) {
        writeAt(2, 5, "WRITELOG");
        writeAt(4, 6, "mode");
    } else {
        writeAt(2, 7, "QSOs/hour:");
    }
    writeAt(6, 10, "Total:");
    drawBox(2, 12, 54, 22, colour(Colour::FrameText));
    writeAt(4, 13, "Mc  Md  UT      Station      Sent Rec   Pts DXCC");
    writeAt(3, 12, " " + state.ownCall.str() + " ");
    openPanel(14, 11, 29, 11, colour(Colour::EntryBackground), colour(Colour::EntryText));
    platform::write(" Sum");
}

namespace {

std::string rightAligned(const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}
std::string rightAligned(long value, size_t width) { return rightAligned(std::to_string(value), width); }

// Hours right-aligned in two, a colon, minutes in two digits: 65 minutes give " 1:05".
std::string hoursMinutes(int minutes) {
    std::string m = std::to_string(minutes % 60);
    return rightAligned(minutes / 60, 2) + ":" + (m.size() < 2 ? "0" : "") + m;
}

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.1f%%", share);
    return text;
}

std::string figures(const std::array<long, 4>& stats) {
    return rightAligned(stats[0], 5) + rightAligned(stats[1], 5) + rightAligned(stats[2], 7) +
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
    const long total = state.totalStats[2];
    for (int band = 1; band <= bandCount; ++band) {
        if (total > 0)
            state.pointsShare[band - 1] = 100.0 * static_cast<double>(state.bandStats[band - 1][2]) /
                                          static_cast<double>(total);
        writeRow(4 + band, band == state.band,
                 " " + hoursMinutes(state.bandMinutes[band - 1]) +
                     percent(state.pointsShare[band - 1]) + figures(state.bandStats[band - 1]));
    }
    selectPanel(2, 11, 10, 11, colour(Colour::EntryBackground), colour(Colour::EntryText));
    platform::write(rightAligned(total, 9));
    std::string time = state.totalMinutes == 0          ? "00:00"
                       : state.totalMinutes / 60 > 24   ? "  :  "
                                                        : hoursMinutes(state.totalMinutes);
    writeRow(11, true, " " + time + (total > 0 ? " 100.0%" : "   0.0%") + figures(state.totalStats));
    platform::setBackground(colour(Colour::EntryBackground));
    platform::setTextColour(colour(Colour::EntryText));
}

}  // namespace tavrix
