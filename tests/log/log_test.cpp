#include <gtest/gtest.h>

#include "logger/log/cabrillo_log.h"
#include "logger/log/commit.h"
#include "logger/log/end_of_log.h"
#include "logger/log/previous_log.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/tavrix_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

using test::TavrixRun;

class Log : public test::SimTest {};

TEST_F(Log, HeaderValuesComeBackFromThePreviousLog) {
    state.ownCall = "LY2ABC/P";
    TavrixRun::writeFile("LY2ABC-P.LOG",
                         "START-OF-LOG: 2.0\r\nCONTEST: XYZ CUP\r\nCALLSIGN: LY2\r\n"
                         "CATEGORY: SO-MIX  (A)\r\nNAME: J\r\nE-MAIL: a@b\r\nADDRESS: One\r\n"
                         "ADDRESS: Two\r\nADDRESS: Three\r\nADDRESS: Four\r\nSOAPBOX: NAME: x\r\n"
                         "QSO:  3500 CW\r\nNAME: After the first contact\r\n");
    checkPreviousLog();
    EXPECT_TRUE(state.previousLogFound);
    EXPECT_EQ(state.contestTitle, "XYZ CUP");
    EXPECT_EQ(state.ownCall, "LY2ABC/P");       // a callsign of 3 characters is not taken
    EXPECT_EQ(state.categoryText, "SO-MIX (A)");
    EXPECT_TRUE(state.operatorName.empty());    // a name of 1 character is not taken
    EXPECT_EQ(state.emailAddress, "a@b");
    EXPECT_EQ(state.addressLines[0], "One");
    EXPECT_EQ(state.addressLines[2], "Three");
    EXPECT_EQ(state.settingsFound, 1 + 1 + 1 + 1);  // found, category, e-mail, address
}

TEST_F(Log, FileNamesComeFromTheBaseName) {
    state.ownCall = "SP9ABCDE/M";
    EXPECT_EQ(stationFile(".LOG"), "SP9ABCDE.LOG");
    state.ownCall = "LY2ABC/P";
    EXPECT_EQ(stationFile(".old"), "LY2ABC-P.old");
}

TEST_F(Log, OperatingTimeCountsGapsUpToTenMinutesOnTheEarlierBand) {
    struct Step {
        const char* time;
        int band;
    };
    const Step steps[] = {{"2355", 1}, {"0003", 2}, {"0030", 2}, {"0020", 3}, {"0025", 3}, {"1159", 4}};
    for (Step s : steps) accountOperatingTime(s.time, s.band);
    EXPECT_EQ(state.bandMinutes[0], 8);   // across midnight
    EXPECT_EQ(state.bandMinutes[1], 10);  // a gap of 27 minutes counts 10; going back, nothing
    EXPECT_EQ(state.bandMinutes[2], 10);  // 00:30 stays the last minute: 00:25 adds nothing
    EXPECT_EQ(state.totalMinutes, 28);
}

TEST_F(Log, BandOfTheFrequencyField) {
    struct Case {
        const char* field;
        int band;
    };
    for (Case c : {Case{"1800", 1}, Case{"1950", 1}, Case{"3500", 2}, Case{"3700", 2},
                   Case{"7000", 3}, Case{"7200", 3}, Case{"14000", 4}, Case{"20", 4},
                   Case{"21000", 5}, Case{"15", 5}, Case{"28000", 6}, Case{"10m", 6},
                   Case{"50000", 1}, Case{"", 1}})
        EXPECT_EQ(bandOfFrequency(c.field), c.band) << c.field;
}

TEST_F(Log, TheInMemoryLogHoldsAt5000Contacts) {
    state.qsoList.assign(4999, QsoRecord());
    state.qsoCount = 4999;
    state.ownCallPadded = "DL1ABC      ";
    QsoRecord contact;
    contact.time = "1205";
    contact.call = "OH2BH";
    std::string line = buildQsoLine(contact);
    EXPECT_EQ(line.size(), 87u);
    EXPECT_EQ(state.qsoCount, 5000);
    buildQsoLine(contact);
    EXPECT_EQ(state.qsoCount, 5000);
    EXPECT_EQ(state.qsosNotKept, 1);
}

TEST_F(Log, TheScoreTableLinesUpUnderItsHeadings) {
    state.ownCall = "DL1ABC";
    TavrixRun::writeFile("DL1ABC.LOG", "");
    state.bandStats[1] = {1500, 0, 1800, 0};
    state.totalStats = {1500, 0, 1800, 0};
    writeEndOfLog();
    std::string block = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_NE(block.find("\r\n3.5      1500     0   1800\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("\r\nTotal    1500     0   1800\r\n"), std::string::npos);
    EXPECT_NE(block.find("\r\nTotal  QSOs:   1500\r\n       Points: 1800\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavrix
