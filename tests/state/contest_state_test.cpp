#include "logger/state/contest_state.h"

#include <gtest/gtest.h>

#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

TEST(ContestState, SerialTextHasAtLeastThreeDigits) {
    EXPECT_EQ(serialText(0), "000");
    EXPECT_EQ(serialText(7), "007");
    EXPECT_EQ(serialText(42), "042");
    EXPECT_EQ(serialText(999), "999");
    EXPECT_EQ(serialText(1000), "1000");
}

class LogBase : public test::SimTest {};

TEST_F(LogBase, TheOwnCallsFirstEightCharactersWithDashes) {
    readSettings("DL1AB/P\r\n");
    EXPECT_EQ(logBaseName(), "DL1AB-P");
    readSettings("RA9ABCDEFGHI\r\n");
    EXPECT_EQ(logBaseName(), "RA9ABCDE");
}

TEST(ContestState, BoundedTextsKeepTheirFirstCharacters) {
    Text<4> t = "123456";
    EXPECT_EQ(t, "1234");
    t.insert(0, 'x');
    EXPECT_EQ(t, "1234");
}

}  // namespace
}  // namespace tavrix
