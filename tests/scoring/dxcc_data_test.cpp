// The shipped DXCC.lst: every line in the expected form, the fixed lines in place, and real
// callsigns landing in their areas with the first-match rule.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/prefix_table.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/prefix_walk.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

class ShippedPrefixTable : public test::SimTest {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/DXCC.lst", "DXCC.lst");
        loadPrefixTable();
    }
    const std::string& line(int n) const { return tables().prefixTable[n - 1]; }
    // The area name: the free text after the prefix list.
    std::string nameOfArea(int n) const {
        const std::string& text = line(n);
        return text.substr(text.find(", ") + 2);
    }
};

TEST_F(ShippedPrefixTable, EveryLineParsesAndTheFixedLinesAreInPlace) {
    ASSERT_GE(tables().prefixTable.size(), 314u);
    ASSERT_LE(tables().prefixTable.size(), 400u);
    const std::regex form(R"(^[127] ([A-Za-z0-9]{1,4},)+ [^,].*$)");
    // A label in small letters ("3D2c") is followed by prefixes that match.
    const std::regex labelOnly(R"(^[127] [A-Za-z0-9]*[a-z][A-Za-z0-9]*, .*$)");
    for (size_t i = 0; i < tables().prefixTable.size(); ++i) {
        const std::string& text = tables().prefixTable[i];
        EXPECT_TRUE(std::regex_match(text, form)) << i + 1 << ": " << text;
        EXPECT_LE(text.find(", "), 81u) << i + 1;  // the list fits the 79 characters read
        EXPECT_FALSE(std::regex_match(text, labelOnly)) << i + 1 << ": " << text;
        if (text.find("Europe") != std::string::npos) {
            EXPECT_EQ(text[0], '1') << i + 1 << ": " << text;  // a European area is near
        }
    }
    // The points class of areas near and far, by name.
    const std::pair<const char*, char> classes[] = {
        {"European Russia", '1'}, {"Kaliningrad", '1'}, {"Asiatic Russia", '2'},
        {"Fed. Rep. of Germany", '1'}, {"Italy", '1'}, {"Finland", '1'}, {"Estonia", '1'},
        {"Japan", '2'}, {"United States of America", '2'}, {"Brazil", '2'}, {"Australia", '2'}};
    for (const auto& [name, pointsClass] : classes) {
        int found = 0;
        for (int n = 1; n <= static_cast<int>(tables().prefixTable.size()); ++n) {
            if (nameOfArea(n) != name) continue;
            ++found;
            EXPECT_EQ(line(n)[0], pointsClass) << name;
        }
        EXPECT_EQ(found, 1) << name;
    }
    EXPECT_EQ(line(1).substr(0, 7), "7 R1AN,");
    EXPECT_EQ(line(2)[0], '7');
    EXPECT_EQ(nameOfArea(4), "European Russia");
    EXPECT_EQ(nameOfArea(5), "Kaliningrad");
    EXPECT_EQ(nameOfArea(6), "Asiatic Russia");
    EXPECT_EQ(line(119), "1 ES, Estonia");
    EXPECT_EQ(line(208), "1 LY, Lithuania");
    EXPECT_EQ(line(314), "1 YL, Latvia");
}

TEST_F(ShippedPrefixTable, NoLineShadowsALaterOne) {
    for (int n = 7; n <= static_cast<int>(tables().prefixTable.size()); ++n) {
        forEachPrefix(line(n), [&](std::string_view prefix) {
            // Labels in lower case match nothing; Russian callsigns never reach the table.
            if (prefix.empty() || std::islower(static_cast<unsigned char>(prefix.back()))) return false;
            if (prefix[0] == 'R' || (prefix[0] == 'U' && prefix.size() > 1 &&
                                     std::string_view("012346ABCDEFGHIJ8").find(prefix[1]) !=
                                         std::string_view::npos))
                return false;
            EXPECT_EQ(matchingLine(prefix, 4), n) << prefix << " of " << line(n);
            return false;
        });
    }
}

// Every area of the shipped table is reached by a callsign: one of its prefixes (a label in
// small letters matches nothing, and a Russian callsign is taken by the Russian rule).
TEST_F(ShippedPrefixTable, EveryLineIsReachedBySomeCallsign) {
    for (int n = 7; n <= static_cast<int>(tables().prefixTable.size()); ++n) {
        bool reached = false, onlyRussian = true;
        forEachPrefix(line(n), [&](std::string_view prefix) {
            const bool russian = prefix[0] == 'R' || (prefix[0] == 'U' && prefix.size() > 1);
            onlyRussian = onlyRussian && russian;
            reached = reached || analyseCall(prefix, 4).areaIndex == n;
            return reached;
        });
        EXPECT_TRUE(reached || onlyRussian) << n << ": " << line(n);
    }
}

// The index finds the line the walk over every line finds, from each first line in use.
TEST_F(ShippedPrefixTable, TheIndexFindsTheLineOfTheWalk) {
    for (const std::string& text : test::lookupTexts())
        for (int first : {1, 4, 7, 100})
            ASSERT_EQ(firstLineWithPrefix(text, first), test::walkPrefixLines(text, first))
                << text << " from " << first;
}

TEST_F(ShippedPrefixTable, RealCallsignsFindTheirAreas) {
    struct Case {
        const char* call;
        const char* area;
    };
    const Case cases[] = {
        {"DL1ABC", "Fed. Rep. of Germany"}, {"OH0XX", "Aland Islands"}, {"OH2BH", "Finland"},
        {"OJ0B", "Market Reef"},            {"KH6XX", "Hawaii"},        {"K1ABC", "United States of America"},
        {"4U1UN", "United Nations HQ"},     {"JA1ABC", "Japan"},        {"BV2AA", "Taiwan"},
        {"BY1AA", "China"},                 {"VE3ABC", "Canada"},       {"EA8AA", "Canary Islands"},
        {"CT3AB", "Madeira Islands"},       {"IS0ABC", "Sardinia"},     {"I2ABC", "Italy"},
        {"UN7ABC", "Kazakhstan"},           {"UR5ABC", "Ukraine"},      {"EW1AA", "Belarus"},
        {"SV9ABC", "Crete"},                {"G4ABC", "England"},       {"GM3ABC", "Scotland"},
        {"9A1AA", "Croatia"},               {"LU1AA", "Argentina"},     {"VK2AB", "Australia"},
        {"ZS6AA", "South Africa"},          {"SM5AAA", "Sweden"},       {"SP9ABC", "Poland"},
        {"4X1AB", "Israel"},                {"KL7AA", "Alaska"},        {"KP4AA", "Puerto Rico"},
    };
    for (const Case& c : cases) {
        int n = matchingLine(c.call, 4);
        ASSERT_GT(n, 6) << c.call;
        EXPECT_EQ(nameOfArea(n), c.area) << c.call;
    }
}

}  // namespace
}  // namespace tavrix
