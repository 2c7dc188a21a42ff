#include "logger/app/station_changes.h"

#include <string>

#include "logger/app/operating_screen.h"
#include "logger/editor/log_editor.h"
#include "logger/editor/log_rewrite.h"
#include "logger/log/commit.h"
#include "logger/log/statistics.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

int givenSerial = 0;          // the sent number the station gave last
std::string shownStatus;      // the network's line on the status strip

int numberOf(const LogBook& book, std::string_view id) {
    for (int n = 1; n <= book.count(); ++n)
        if (book.idOf(n) == id) return n;
    return 0;
}

// The entry line's cursor back after a drawing elsewhere.
class CursorKept {
  public:
    CursorKept()
        : column_(platform::backend().screen().cursorColumn()), row_(platform::backend().screen().cursorRow()) {}
    ~CursorKept() {
        entryLineColours();
        setWindow(region::wholeScreen);
        platform::gotoXY(column_, row_);
    }

  private:
    int column_, row_;
};

void apply(const StationUpdate& update) {
    for (const std::string& notice : update.notices) platform::notify(notice);
    if (update.changes.empty()) return;
    const CursorKept cursor;
    bool rewrite = false;
    for (const StationChange& change : update.changes) {
        if (change.kind == StationChange::Kind::Add) {
            logContact(tally(), logBook(), change.record, false);
            continue;
        }
        const int number = numberOf(logBook(), change.localId);
        if (number == 0) continue;
        if (change.kind == StationChange::Kind::Replace)
            logBook().replace(number, change.record);
        else
            logBook().erase(number);
        rewrite = true;
    }
    if (rewrite) rewriteLog(logBook(), tally());
    stationApplied();
    showRecentContacts();
    showStatistics();
}

void showStatus() {
    const std::string status = stationStatus();
    if (status == shownStatus) return;
    shownStatus = status;
    const CursorKept cursor;
    drawStatusStrip(status);
}

}  // namespace

void startStation() {
    givenSerial = 0;
    shownStatus.clear();
    apply(connectStation());
}

void keepStation() {
    if (!stationSerial()) return;
    apply(followStation());
    showStatus();
    showStations();
    // Claims answered since: the number shown follows, unless the operator set another.
    const int next = *stationSerial();
    if (entry().sentNumber == givenSerial && next != givenSerial && entry().contactPhase == ContactPhase::Entering) {
        const CursorKept cursor;
        givenSerial = entry().sentNumber = next;
        showSentNumber(0);
    }
}

void stepSentNumber() {
    keepStation();  // the contact just logged told, its number used
    if (const auto serial = stationSerial()) {
        givenSerial = entry().sentNumber = *serial;
        showSentNumber(0);
    } else {
        showSentNumber(+1);
    }
}

}  // namespace tavrix
