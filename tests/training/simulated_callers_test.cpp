// The mistakes list: the logged contact against what the simulated station sent.
#include "logger/training/simulated_callers.h"

#include <gtest/gtest.h>

#include "tests/support/sim_test.h"
#include "tests/support/tavrix_run.h"

namespace tavrix {
namespace {

using test::TavrixRun;

class Mistakes : public test::SimTest {
protected:
    // TRAINING as DL1ABC; the operator has typed OH2BH, and the station made for it sends
    // its number with a letter for the zeros (the draw follows the clock's second).
    void SetUp() override {
        for (int second = 0; second < 60; ++second) {
            resetContestState();
            sim = platform::SimBackend();
            sim.setStartTime({2007, 5, 19}, {12, 5, second, 0});
            readSettings("DL1ABC\r\n21311\r\n001\r\nT1914000100\r\n");
            typeOnEntryLine("OH2BH");
            makeCaller();
            if (training().caller.callerNumberSent != training().caller.callerNumber) return;
        }
        FAIL() << "no station sent a letter for a zero";
    }
    // The contact as logged at 12:05 on 3.5 CW, sent 001.
    static QsoRecord logged(std::string_view received) {
        return {.date = "2007-05-19", .band = "3.5", .mode = "CW", .time = "1205", .call = "OH2BH",
                .sent = "001", .received = received, .points = {}, .mult = {}, .frequency = {}};
    }
};

TEST_F(Mistakes, ANumberLoggedAsSentWithALetterForZeroIsAMistake) {
    const std::string number = training().caller.callerNumber.str();
    const std::string sent = training().caller.callerNumberSent.str();
    ASSERT_EQ(number.size(), 3u);
    ASSERT_TRUE(number == "001" || number == "002") << number;  // 1 .. twice the sent number
    ASSERT_TRUE(sent == "TT" + number.substr(2) || sent == "OO" + number.substr(2)) << sent;
    TavrixRun::writeFile("DL1ABC.ubn", "");
    recordMistakes(logged(sent));
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"),
              "3.5 CW 12:05 OH2BH        001  " + sent + "    OH2BH sent " + number + " \r\n");
    TavrixRun::writeFile("DL1ABC.ubn", "");
    recordMistakes(logged(number));
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"), "");  // logged right: nothing
}

}  // namespace
}  // namespace tavrix
