#include "logger/state/contest_state.h"

#include <gtest/gtest.h>

#include "logger/screen/panel.h"
#include "platform/sim/sim_backend.h"

namespace tavrix {
namespace {

TEST(ContestState, SerialTextHasAtLeastThreeDigits) {
    EXPECT_EQ(serialText(0), "000");
    EXPECT_EQ(serialText(7), "007");
    EXPECT_EQ(serialText(42), "042");
    EXPECT_EQ(serialText(999), "999");
    EXPECT_EQ(serialText(1000), "1000");
}

TEST(ContestState, LogBaseName) {
    resetContestState();
    settings().ownCall = "DL1AB/P";
    EXPECT_EQ(logBaseName(), "DL1AB-P");
    settings().ownCall = "RA9ABCDEFGHI";
    EXPECT_EQ(logBaseName(), "RA9ABCDE");
}

TEST(ContestState, BoundedTextsKeepTheirFirstCharacters) {
    Text<4> t = "123456";
    EXPECT_EQ(t, "1234");
    t.insert(0, 'x');
    EXPECT_EQ(t, "1234");
}

TEST(ShowSentNumber, StepsWithinZeroTo9999AndShowsTheText) {
    platform::SimBackend sim;
    platform::installBackend(&sim);
    resetContestState();
    struct Case {
        int start, step, number;
        const char* shown;
    };
    for (Case c : {Case{9999, +1, 9999, "9999"}, Case{0, -1, 0, "000"}, Case{5, 0, 5, "005"},
                   Case{41, +1, 42, "042"}}) {
        entry().sentNumber = c.start;
        showSentNumber(c.step);
        EXPECT_EQ(entry().sentNumber, c.number);
        EXPECT_EQ(entry().sentText, c.shown);
        EXPECT_EQ(sim.screen().text(33, 21, 5), std::string(c.shown) + std::string(5 - std::string(c.shown).size(), ' '));
    }
}

}  // namespace
}  // namespace tavrix
