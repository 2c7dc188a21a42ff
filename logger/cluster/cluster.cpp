#include "logger/cluster/cluster.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "logger/clock/clock.h"
#include "logger/cluster/spots.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/worked_table.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/line_editor.h"
#include "logger/screen/panel.h"
#include "logger/screen/refusal.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int lookMs = 200;        // as often as the idle loop looks at the node
constexpr long sameFrequencyHz = 50;  // the radio counts as on a spot this near

platform::Cluster* node() { return platform::backend().cluster(); }

// Minutes of the platform clock from a fixed day: the date's days (a civil-from-days
// count) and the time of day, so that a spot of 23:50 is 20 minutes old at 00:10.
long clockMinute() {
    const platform::Date d = platform::today();
    const platform::TimeOfDay t = platform::timeOfDay();
    const long y = d.month <= 2 ? d.year - 1 : d.year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (era * 146097 + doe) * 1440 + t.hour * 60 + t.minute;
}

bool cwMode() { return entry().mode == Mode::Cw; }

// The spots of the entry line's band and mode, by frequency and then callsign.
std::vector<const Spot*> mapSpots() {
    std::vector<const Spot*> list;
    for (const Spot& spot : spotting().table.spots())
        if (bandOfKhz(spot.hz / 1000) == entry().band && spot.cw == cwMode()) list.push_back(&spot);
    std::sort(list.begin(), list.end(), [](const Spot* a, const Spot* b) {
        return std::tie(a->hz, a->call) < std::tie(b->hz, b->call);
    });
    return list;
}

std::optional<long> radioHz() {
    platform::Radio* radio = platform::radio();
    const auto reading = radio ? radio->reading() : std::nullopt;
    if (!reading) return std::nullopt;
    return reading->frequencyHz;
}

// Where the band map's mark stands: the radio on the band, else the band's start in the mode.
long markHz() {
    const auto hz = radioHz();
    if (hz && bandOfKhz(*hz / 1000) == entry().band) return *hz;
    const BandRange& range = bandRanges[entry().band - 1];
    return (cwMode() ? range.cwStartKhz : range.ssbStartKhz) * 1000;
}

bool workedHere(const std::string& call) {
    const WorkedKey key(call);
    const auto& table = tally().workedTable();
    const auto at = std::lower_bound(
        table.begin(), table.end(), key.view(),
        [](const WorkedEntry& entry, std::string_view k) { return workedKey(entry) < k; });
    return at != table.end() && workedKey(*at) == key.view() &&
           workedAt(*at, workedColumnOf(entry().band, entry().mode));
}

std::string rightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

void connectCluster() {
    if (settings().loggingMode == LoggingMode::Writelog) return;
    platform::ClusterSettings wanted = settings().cluster;
    if (wanted.address.empty()) return;
    if (wanted.login.empty()) wanted.login = settings().ownCall.str();
    std::string error;
    if (!platform::backend().openCluster(wanted, error) && !error.empty()) platform::notify(error);
}

bool followCluster() {
    platform::Cluster* cluster = node();
    if (!cluster) return false;
    const std::string notice = cluster->takeNotice();
    if (!notice.empty()) platform::notify(notice);
    Spotting& s = spotting();
    const long before = s.table.revision();
    const long now = clockMinute();
    for (const std::string& line : cluster->takeLines()) {
        ClusterLine read = readClusterLine(line);
        if (read.kind == ClusterLine::Kind::Spot) {
            read.spot.arrivedMinute = now;
            s.table.add(read.spot);
        }
        if (!read.text.empty()) s.nodeLines.add(std::move(read.text));
    }
    s.table.ageOut(now, settings().spotMinutes);
    return s.table.revision() != before;
}

void drawBandMap(platform::TextScreen& screen, Region area) {
    const int rows = area.bottom - area.top + 1;
    const size_t width = static_cast<size_t>(area.right - area.left + 1);
    screen.setWindow(area.left, area.top, area.right, area.bottom);
    screen.setBackground(colour(Colour::CheckBackground));
    screen.clearWindow();
    const std::vector<const Spot*> spots = mapSpots();
    const long mark = markHz();
    // The mark goes before the first spot at or above it.
    const int markAt = static_cast<int>(
        std::lower_bound(spots.begin(), spots.end(), mark,
                         [](const Spot* s, long hz) { return s->hz < hz; }) -
        spots.begin());
    const int items = static_cast<int>(spots.size()) + 1;
    const int first = std::clamp(markAt - rows / 2, 0, std::max(0, items - rows));
    for (int item = first; item < std::min(items, first + rows); ++item) {
        screen.gotoXY(1, item - first + 1);
        std::string text;
        if (item == markAt) {
            screen.setBackground(colour(Colour::StatusBackground));
            screen.setTextColour(colour(Colour::StatusText));
            text = rightAligned(spotKhzText(mark), 7) + " " + std::string(width, '-');
        } else {
            const Spot& spot = *spots[static_cast<size_t>(item < markAt ? item : item - 1)];
            const CallAnalysis found = analyseCall(spot.call, 4);
            const bool newMult =
                found.areaIndex != 0 && found.areaIndex <= maxAreas && !tally().multWorked(found.areaIndex, entry().band);
            screen.setBackground(colour(Colour::CheckBackground));
            screen.setTextColour(colour(workedHere(spot.call) ? Colour::WorkedText : Colour::CheckText));
            std::string call = spot.call.substr(0, spotCallLength);
            call.resize(spotCallLength, ' ');
            text = rightAligned(spotKhzText(spot.hz), 7) + " " + call + " " + (newMult ? "M" : " ") +
                   (found.inHomeArea ? "H" : " ");
        }
        // One column is left free: a write into the window's last cell would scroll it.
        screen.write(std::string_view(text).substr(0, width - 1));
    }
}

void keepBandMap(bool always) {
    if (!node()) return;
    BandMapView& view = spotting().view;
    const EntryLine& line = entry().line;
    // A window wide enough has a panel beside the operating screen: the map stands there
    // all the time, and the check area stays the partial list's.
    platform::TextScreen* side = platform::backend().sidePanel();
    if (!side && (!line.callField.empty() || line.helpShown)) {
        view.shown = false;
        return;
    }
    const long mark = markHz() / 100;
    const long revision = spotting().table.revision();
    const int mode = static_cast<int>(entry().mode);
    if (!always && view.shown && view.onSide == (side != nullptr) && view.revision == revision &&
        view.band == entry().band && view.mode == mode && view.markHz == mark)
        return;
    const bool wasInCheckArea = view.shown && !view.onSide;
    view.onSide = side != nullptr;
    if (side) {
        if (wasInCheckArea) {
            // The window grew: the check area's copy of the map goes.
            platform::TextScreen& screen = platform::backend().screen();
            const int column = screen.cursorColumn(), row = screen.cursorRow();
            openPanel(region::helpWindow, colour(Colour::CheckBackground), colour(Colour::CheckText));
            entryLineColours();
            setWindow(region::wholeScreen);
            platform::gotoXY(column, row);
        }
        // The station network's computers stand below it.
        const int rows = platform::TextScreen::rows - (settings().network.servers.empty() ? 0 : 7);
        drawBandMap(*side, {1, 1, platform::sidePanelColumns, rows});
        view.shown = true;
        view.revision = revision;
        view.band = entry().band;
        view.mode = mode;
        view.markHz = mark;
        return;
    }
    const platform::TextScreen& screen = platform::backend().screen();
    const int column = screen.cursorColumn(), row = screen.cursorRow();
    drawBandMap(platform::backend().screen(), region::helpWindow);
    view.shown = true;
    view.revision = revision;
    view.band = entry().band;
    view.mode = mode;
    view.markHz = mark;
    entryLineColours();
    setWindow(region::wholeScreen);
    platform::gotoXY(column, row);
}

std::optional<GrabbedSpot> grabSpot() {
    const std::vector<const Spot*> spots = mapSpots();
    if (!node() || spots.empty()) return std::nullopt;
    BandMapView& view = spotting().view;
    const auto radio = radioHz();
    const auto near = [](long a, long b) { return std::labs(a - b) <= sameFrequencyHz; };
    // Pressed again while the radio is still on the last spot (or on its way there).
    const bool again = view.grabbedHz >= 0 && bandOfKhz(view.grabbedHz / 1000) == entry().band &&
                       (!radio || near(*radio, view.grabbedHz) || near(*radio, view.fromHz));
    const Spot* chosen = nullptr;
    if (again) {
        const auto last = std::tie(view.grabbedHz, view.grabbedCall);
        const auto beyond = [&](int direction) -> const Spot* {
            if (direction > 0) {
                for (const Spot* s : spots)
                    if (std::tie(s->hz, s->call) > last) return s;
            } else {
                for (auto it = spots.rbegin(); it != spots.rend(); ++it)
                    if (std::tie((*it)->hz, (*it)->call) < last) return *it;
            }
            return nullptr;
        };
        chosen = beyond(view.direction);
        if (!chosen) {
            view.direction = -view.direction;  // the end of the band map: back the other way
            chosen = beyond(view.direction);
        }
        if (!chosen) chosen = spots.front();
    } else {
        const long from = markHz();
        chosen = *std::min_element(spots.begin(), spots.end(), [&](const Spot* a, const Spot* b) {
            return std::labs(a->hz - from) < std::labs(b->hz - from);
        });
        view.direction = chosen->hz >= from ? +1 : -1;
    }
    view.fromHz = radio ? *radio : -1;
    view.grabbedHz = chosen->hz;
    view.grabbedCall = chosen->call;
    if (platform::Radio* r = platform::radio()) r->tune(chosen->hz);
    return GrabbedSpot{chosen->call, chosen->hz, chosen->cw};
}

namespace {

// While a refusal waits for its key, the clock goes on and the node's lines are taken.
void whileRefused() {
    clockTick();
    followCluster();
}

}  // namespace

void noClusterRefusal() { showRefusal(" No cluster node is set", whileRefused); }

void spotStation(const std::string& typedCall) {
    platform::Cluster* cluster = node();
    if (!cluster) return noClusterRefusal();
    std::string call = typedCall;
    if (call.empty() && !logBook().records().empty())
        call = std::string(logBook().records().back().call.word());
    const auto hz = radioHz();
    if (call.empty()) return showRefusal(" No callsign to spot", whileRefused);
    if (!hz) return showRefusal(" No radio: no frequency", whileRefused);
    if (!cluster->connected()) return showRefusal(" The node does not answer", whileRefused);
    cluster->send("DX " + spotKhzText(*hz) + " " + call);
    platform::notify("Spotted " + call + " on " + spotKhzText(*hz) + " kHz");  // no wait: the work goes on
}

void clusterWindow() {
    platform::Cluster* cluster = node();
    if (!cluster) return noClusterRefusal();
    const Region area = region::logBoxInside;
    const int shownLines = area.bottom - area.top;  // the last row is the command line
    const size_t width = static_cast<size_t>(area.right - area.left);
    const platform::TextScreen& screen = platform::backend().screen();
    const int column = screen.cursorColumn(), row = screen.cursorRow();
    const platform::SavedCells covered = saveRegion(area);
    LineEditor command({width - 3, [](int c) { return c >= ' ' && c <= '~'; }});
    const auto draw = [&] {
        openPanel(area, colour(Colour::EditorBackground), colour(Colour::EditorText));
        const auto& lines = spotting().nodeLines.lines();
        const size_t from = lines.size() > static_cast<size_t>(shownLines) ? lines.size() - shownLines : 0;
        for (size_t i = from; i < lines.size(); ++i) {
            platform::gotoXY(1, static_cast<int>(i - from) + 1);
            platform::write(std::string_view(lines[i]).substr(0, width));
        }
        platform::gotoXY(1, shownLines + 1);
        platform::write("> " + command.text());
        platform::gotoXY(command.column() + 2, shownLines + 1);
    };
    draw();
    for (;;) {
        while (!platform::waitForKey(lookMs)) {
            clockTick();
            const size_t seen = spotting().nodeLines.added();
            followCluster();
            keepBandMap(false);
            if (spotting().nodeLines.added() != seen) draw();
            // The clock and the band map drew elsewhere: the cursor back on the command.
            setWindow(area);
            platform::gotoXY(command.column() + 2, shownLines + 1);
        }
        const Key key = platform::nextKey();
        if (key.is(keycode::esc)) break;
        if (key.is(keycode::enter)) {
            if (!command.empty()) cluster->send(command.text());
            command.clear();
        } else {
            command.apply(key);
        }
        draw();
    }
    platform::restoreCells(covered);
    entryLineColours();
    setWindow(region::wholeScreen);
    platform::gotoXY(column, row);
}

}  // namespace tavrix
