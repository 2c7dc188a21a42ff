#include "logger/screen/refusal.h"

#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr int lookMs = 40;  // as often as the dispatcher's clock ticks

}  // namespace

void showRefusal(std::string_view why, void (*waiting)()) {
    const platform::TextScreen& screen = platform::backend().screen();
    const int column = screen.cursorColumn(), row = screen.cursorRow();
    const platform::SavedCells covered = saveRegion(region::statusStrip);
    openPanel(region::statusStrip, colour(Colour::StatusBackground), 15);
    platform::write(why);
    setWindow(region::wholeScreen);
    platform::gotoXY(column, row);  // the cursor stays in the field being typed in
    while (!platform::waitForKey(lookMs))
        if (waiting != nullptr) waiting();
    platform::restoreCells(covered);
}

}  // namespace tavrix
