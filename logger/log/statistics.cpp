#include "logger/log/statistics.h"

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
    const ColourScheme& c = state.colours;
    openPanel(1, 1, 80, 1, c[0], 15);
    writeAt(20, 1, "TAVRIX INTERNATIONAL CONTEST");
    platform::setTextColour(7);
    writeAt(68, 1, "Alt+H = HELP");
    openPanel(1, 2, 80, 22, c[1], 7);
    platform::setWindow(1, 1, 80, 25);
    drawBox(13, 2, 54, 12, c[8]);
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
    drawBox(2, 12, 54, 22, c[8]);
    writeAt(4, 13, "Mc  Md  UT      Station      Sent Rec   Pts DXCC");
    writeAt(3, 12, " " + state.ownCall.str() + " ");
    openPanel(14, 11, 29, 11, c[2], c[9]);
    platform::write(" Sum");
}

void showStatistics() {}

void clearRateCounters() {}

void updateRate() {}

}  // namespace tavrix
