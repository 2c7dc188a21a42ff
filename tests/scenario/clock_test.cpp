// The clock on the entry line runs on the PC's UTC time and takes the date at each new hour.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::settings;

TEST(Clock, FirstTickShowsEverythingAndANewHourTakesTheDateAgain) {
    TavrixRun t;
    t.sim.setStartTime({1907, 5, 16}, {23, 59, 57, 0});  // a clock reporting 19xx means 20xx
    scriptToOperating(t.sim);
    t.sim.snapshot("start").type("E").at(1100).snapshot("second").type("S")
        .at(4100).snapshot("midnight").type("1");
    t.run();
    EXPECT_EQ(t.sim.snapshotOf("start").text(11, 21, 8), "23:59:57");
    EXPECT_EQ(t.sim.snapshotOf("second").text(11, 21, 8), "23:59:58");
    EXPECT_EQ(t.sim.snapshotOf("midnight").text(11, 21, 8), "00:00:01");
    EXPECT_EQ(settings().contestDate, "2007-05-17");
    EXPECT_EQ(entry().hourText, "00");
    EXPECT_EQ(entry().minuteText, "00");
}

}  // namespace
