#include "logger/screen/panel.h"

#include <gtest/gtest.h>

#include "logger/state/contest_state.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

class ShowSentNumber : public test::SimTest {};

// The number steps within 0..9999 and the entry line shows its text; the cases follow
// each other from the first number, 1.
TEST_F(ShowSentNumber, StepsWithinZeroTo9999AndShowsTheText) {
    struct Case {
        int start, step, number;
        const char* shown;
    };
    for (Case c : {Case{0, -1, 0, "000"}, Case{5, 0, 5, "005"}, Case{41, +1, 42, "042"},
                   Case{9999, +1, 9999, "9999"}}) {
        while (entry().sentNumber < c.start) showSentNumber(+1);
        while (entry().sentNumber > c.start) showSentNumber(-1);
        ASSERT_EQ(entry().sentNumber, c.start);
        showSentNumber(c.step);
        EXPECT_EQ(entry().sentNumber, c.number);
        EXPECT_EQ(entry().sentText, c.shown);
        EXPECT_EQ(sim.screen().text(33, 21, 5), std::string(c.shown) + std::string(5 - std::string(c.shown).size(), ' '));
    }
}

}  // namespace
}  // namespace tavrix
