#include "logger/state/contest_state.h"

#include <gtest/gtest.h>

#include "logger/state/qso_record.h"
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

TEST(ContestState, FixedTextsOrderByTheirBytesUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int order;  // the sign of a <=> b
    };
    for (Case c : {Case{"DL1ABC", "DL1ABD", -1}, Case{"DL1ABC", "DL1ABC", 0},
                   Case{"K1AB", "K1ABC", -1}, Case{"9A1A", "A1A", -1}, Case{"\xC4Z1A", "Z1A", 1},
                   Case{"Z1A", "\x7F", -1}}) {
        const FixedText<10> a(c.a), b(c.b);
        const auto order = a <=> b;
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " " << c.b;
        EXPECT_EQ(a == b, c.order == 0) << c.a << " " << c.b;
    }
}

}  // namespace
}  // namespace tavrix
