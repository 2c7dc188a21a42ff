#include "logconv/cabrillo_qso.h"

#include <gtest/gtest.h>

namespace logconv {
namespace {

ParsedQso parse(const std::string& line, int number = 1) {
    return parseCabrilloQso(cleanQsoLine(line), number);
}

struct Case {
    const char* name;
    std::string line;
    int number;
    ParsedQso expected;
};

TEST(CabrilloQso, Fields) {
    const Case cases[] = {
        {"the logger's own line",
         "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 001    LY2ABC        599 005   10  LY  ",
         1,
         {"LY2ABC", "20070519", "1205", "3500", "80m", "CW", "599", "599", "001", "005", ""}},
        {"phone",
         "QSO:  7000 PH 2007-05-19 2355 DL1ABC        59  006    ES1XX         59  020   10  ES  ",
         1,
         {"ES1XX", "20070519", "2355", "7000", "40m", "SSB", "59", "59", "006", "020", ""}},
        {"FM with its two-digit reports",
         "QSO: 28500 FM 2020-01-01 0101 DL1ABC 59 7 OH2BH 59 0012",
         1,
         {"OH2BH", "20200101", "0101", "28500", "10m", "FM", "59", "59", "007", "012", ""}},
        {"no RST and no sent exchange",
         "QSO: 14025 CW 2020-01-01 0101 DL1ABC OH2BH 1234",
         7,
         {"OH2BH", "20200101", "0101", "14025", "20m", "CW", "599", "599", "007", "1234", ""}},
        {"a region as received exchange",
         "QSO: 21025 CW 2020-01-01 9 DL1ABC 599 12 UA9ABC 599 ab12",
         1,
         {"UA9ABC", "20200101", "0009", "21025", "15m", "CW", "599", "599", "012", "AB12", "AB12"}},
        {"RTTY",
         "QSO: 18075 RY 2020-01-01 0101 DL1ABC 599 1 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "18075", "17m", "RTTY", "599", "599", "001", "002", ""}},
        {"tab separated",
         "QSO:\t1830\tCW\t2020-01-01\t0101\tDL1ABC\t599\t1\tOH2BH\t599\t2",
         1,
         {"OH2BH", "20200101", "0101", "1830", "160m", "CW", "599", "599", "001", "002", ""}},
        {"sent number 5991 stays",
         "QSO: 10105 CW 2020-01-01 0101 DL1ABC 599 5991 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "10105", "30m", "CW", "599", "599", "5991", "002", ""}},
        {"sent number 599 stays",
         "QSO: 7012 CW 2020-01-01 0101 DL1ABC 599 599 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "7012", "40m", "CW", "599", "599", "599", "002", ""}},
        {"other reports are read as reports",
         "QSO: 3950 PH 2020-01-01 0101 DL1ABC 57 001 OH2BH 44 002",
         1,
         {"OH2BH", "20200101", "0101", "3950", "80m", "SSB", "57", "44", "001", "002", ""}},
        {"a report-like sent exchange before the callsign",
         "QSO: 5357 CW 2020-01-01 0101 DL1ABC 579 OH2BH 599 2",
         3,
         {"OH2BH", "20200101", "0101", "5357", "60m", "CW", "599", "599", "579", "002", ""}},
        {"a band designator",
         "QSO: 144 PH 2020-01-01 0101 DL1ABC 59 1 OH2BH 59 2",
         1,
         {"OH2BH", "20200101", "0101", "144", "2m", "SSB", "59", "59", "001", "002", ""}},
        {"50",
         "QSO: 50 CW 2020-01-01 0101 DL1ABC 599 1 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "50", "6m", "CW", "599", "599", "001", "002", ""}},
        {"out of every band",
         "QSO: 4500 CW 2020-01-01 0101 DL1ABC 599 1 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "4500", "", "CW", "599", "599", "001", "002", ""}},
    };
    for (const Case& c : cases) {
        ParsedQso q = parse(c.line, c.number);
        const ParsedQso& e = c.expected;
        EXPECT_EQ(q.call, e.call) << c.name;
        EXPECT_EQ(q.date, e.date) << c.name;
        EXPECT_EQ(q.time, e.time) << c.name;
        EXPECT_EQ(q.freq, e.freq) << c.name;
        EXPECT_EQ(q.band, e.band) << c.name;
        EXPECT_EQ(q.mode, e.mode) << c.name;
        EXPECT_EQ(q.rstSent, e.rstSent) << c.name;
        EXPECT_EQ(q.rstRcvd, e.rstRcvd) << c.name;
        EXPECT_EQ(q.sent, e.sent) << c.name;
        EXPECT_EQ(q.rcvd, e.rcvd) << c.name;
        EXPECT_EQ(q.qth, e.qth) << c.name;
    }
}

TEST(CabrilloQso, Bands) {
    struct BandCase {
        const char* freq;
        const char* band;
        bool designator;
    };
    for (BandCase c : {BandCase{"18075", "17m", false}, BandCase{"1830", "160m", false},
                       BandCase{"7012", "40m", false}, BandCase{"10105", "30m", false},
                       BandCase{"3950", "80m", false}, BandCase{"5357", "60m", false},
                       BandCase{"50", "6m", true}, BandCase{"144", "2m", true},
                       BandCase{"1.2G", "23cm", true}, BandCase{"10G", "3cm", true},
                       BandCase{"24890", "12m", false}, BandCase{"9999", "", false}}) {
        Band b = bandOfFrequency(c.freq);
        EXPECT_EQ(b.name, c.band) << c.freq;
        EXPECT_EQ(b.designator, c.designator) << c.freq;
    }
}

TEST(CabrilloQso, LineCleaning) {
    EXPECT_EQ(cleanQsoLine("QSO:  3500 CW 2007-05-19  1205"), " 3500 CW 20070519 1205 ");
}

}  // namespace
}  // namespace logconv
