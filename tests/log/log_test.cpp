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
    readSettings("LY2ABC/P\r\n");
    const int foundBefore = setup().settingsFound;
    TavrixRun::writeFile("LY2ABC-P.LOG",
                         "START-OF-LOG: 2.0\r\nCONTEST: XYZ CUP\r\nCALLSIGN: LY2\r\n"
                         "CATEGORY: SO-MIX  (A)\r\nNAME: J\r\nE-MAIL: a@b\r\nADDRESS: One\r\n"
                         "ADDRESS: Two\r\nADDRESS: Three\r\nADDRESS: Four\r\nSOAPBOX: NAME: x\r\n"
                         "QSO:  3500 CW\r\nNAME: After the first contact\r\n");
    checkPreviousLog();
    EXPECT_TRUE(setup().previousLogFound);
    EXPECT_EQ(settings().contestTitle, "XYZ CUP");
    EXPECT_EQ(settings().ownCall, "LY2ABC/P");       // a callsign of 3 characters is not taken
    EXPECT_EQ(settings().categoryText, "SO-MIX (A)");
    EXPECT_TRUE(settings().operatorName.empty());    // a name of 1 character is not taken
    EXPECT_EQ(settings().emailAddress, "a@b");
    EXPECT_EQ(settings().addressLines[0], "One");
    EXPECT_EQ(settings().addressLines[2], "Three");
    EXPECT_EQ(setup().settingsFound - foundBefore, 1 + 1 + 1 + 1);  // found, category, e-mail, address
}

TEST_F(Log, FileNamesComeFromTheBaseName) {
    readSettings("SP9ABCDE/M\r\n");
    EXPECT_EQ(stationFile(".LOG"), "SP9ABCDE.LOG");
    readSettings("LY2ABC/P\r\n");
    EXPECT_EQ(stationFile(".old"), "LY2ABC-P.old");
}

TEST_F(Log, OperatingTimeCountsGapsUpToTenMinutesOnTheEarlierBand) {
    struct Step {
        const char* time;
        int band;
    };
    const Step steps[] = {{"2355", 1}, {"0003", 2}, {"0030", 2}, {"0020", 3}, {"0025", 3}, {"1159", 4}};
    Tally t;
    for (Step s : steps) t.add(contactOn(s.band, Mode::Cw, "OH2BH", s.time), CallAnalysis{}, false);
    EXPECT_EQ(t.bandMinutes(1), 8);   // across midnight
    EXPECT_EQ(t.bandMinutes(2), 10);  // a gap of 27 minutes counts 10; going back, nothing
    EXPECT_EQ(t.bandMinutes(3), 10);  // 00:30 stays the last minute: 00:25 adds nothing
    EXPECT_EQ(t.totalMinutes(), 28);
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

TEST_F(Log, AContactLineIsReadWhateverRunsOfBlanksAndTabsPartItsFields) {
    const std::vector<std::string> fields = {"QSO:", "3500", "CW", "2007-05-19", "1205", "DL1ABC", "599",
                                             "1",    "OH2AAB1", "599", "005", "1"};
    auto record = [](const std::string& line) {
        const std::optional<QsoRecord> r = readQsoLine(line);
        return r ? r->text() + r->frequency.str() : "none";
    };
    std::string base;
    for (const std::string& f : fields) base += f + " ";
    const std::string expected = record(base);
    ASSERT_NE(expected, "none");
    // Separators of one or two blanks or tabs, one of them 9 to 17 long, after up to three
    // leading blanks: fields begin and end at every place of the line's eight-character
    // words, and a run fills a whole word. The line stays within the 94 characters read.
    uint32_t seed = 7;
    for (int variant = 0; variant < 200; ++variant) {
        std::string line(static_cast<size_t>(variant % 4), ' ');
        for (size_t i = 0; i < fields.size(); ++i) {
            line += fields[i];
            const int length = static_cast<int>(i) == variant % 11 ? 9 + variant / 11 % 9 : 1 + variant / 3 % 2;
            for (int n = 0; n < length; ++n) {
                seed = seed * 1103515245 + 12345;
                line += seed >> 31 ? '\t' : ' ';
            }
        }
        ASSERT_EQ(record(line), expected) << line;
    }
    // A character that is neither a blank nor a tab (a control character, a byte above
    // 127) stays in its field.
    EXPECT_EQ(readQsoLine("QSO: 3500 CW 2007-05-19 1205 DL1ABC 599 1 OH\x01\xe9X 599 005 1      ")->call.word(),
              "OH\x01\xe9X");
}

// The station's journal keeps the contacts' ids from one run to the next: a contact read
// again gets the id it had, whichever version of the program read it before.
TEST_F(Log, AContactsIdIsTheSameFromOneVersionToTheNext) {
    QsoRecord contact;
    contact.date = "2007-05-19";
    contact.band = "3.5";
    contact.mode = "CW";
    contact.time = "1205";
    contact.call = "OH2BH";
    contact.sent = "001";
    contact.received = "005";
    contact.frequency = " 3500";
    ASSERT_TRUE(logBook().add(contact));
    ASSERT_TRUE(logBook().add(contact));  // the same contact again: another id
    EXPECT_EQ(logBook().idOf(1), "948c8bdd09640dd00313ca6ffd7c4d21");
    EXPECT_EQ(logBook().idOf(2), "b38752e6145357f1e4190366f28d0300");
}

TEST_F(Log, TheInMemoryLogHoldsAt5000Contacts) {
    for (int i = 0; i < 4999; ++i) ASSERT_TRUE(logBook().add(QsoRecord()));
    const QsoRecord contact = contactOn(2, Mode::Cw, "OH2BH", "1205");
    std::string line = keepContact(logBook(), contact);
    EXPECT_EQ(line.size(), 87u);
    EXPECT_EQ(logBook().count(), 5000);
    keepContact(logBook(), contact);
    EXPECT_EQ(logBook().count(), 5000);
    EXPECT_EQ(logBook().notKept(), 1);
}

TEST_F(Log, TheScoreTableLinesUpUnderItsHeadings) {
    readSettings("DL1ABC\r\n");
    TavrixRun::writeFile("DL1ABC.LOG", "");
    // 180 home-area stations at 10 points, then 1320 dupes: 1500 QSOs, 1800 points on 3.5.
    const CallAnalysis home{.areaIndex = 208, .pointsClass = '1', .areaPrefix = "LY  ", .inHomeArea = true};
    for (int i = 0; i < 1500; ++i)
        tally().add(contactOn(2, Mode::Cw, "LY" + std::to_string(1000 + std::min(i, 179))), home, false);
    writeEndOfLog();
    std::string block = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_NE(block.find("\r\n3.5      1500     0   1800\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("\r\nTotal    1500     0   1800\r\n"), std::string::npos);
    EXPECT_NE(block.find("\r\nTotal  QSOs:   1500\r\n       Points: 1800\r\n"), std::string::npos);
}

// Far above the usual counts the columns widen as the numbers need, and stay apart.
TEST_F(Log, TheScoreTableKeepsItsColumnsApartForAnyCount) {
    readSettings("DL1ABC\r\n");
    TavrixRun::writeFile("DL1ABC.LOG", "");
    const CallAnalysis home{.areaIndex = 208, .pointsClass = '1', .areaPrefix = "LY  ", .inHomeArea = true};
    for (int i = 0; i < 200000; ++i)
        tally().add(contactOn(2, i % 2 ? Mode::Cw : Mode::Ssb, "LY" + std::to_string(1000 + i)), home, false);
    writeEndOfLog();
    const std::string block = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_NE(block.find("\r\n1.8         0      0       0\r\n"
                         "3.5    100000 100000 2000000\r\n"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("\r\nTotal  100000 100000 2000000\r\n"), std::string::npos);
    EXPECT_NE(block.find("\r\nTotal  QSOs:    200000\r\n       Points: 2000000\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavrix
