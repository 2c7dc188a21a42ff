#include "logconv/cabrillo_qso.h"

#include <gtest/gtest.h>

namespace logconv {
namespace {

// What a line must give; `qth` and `grid` empty unless said, the own callsign DL1ABC
// unless the line has another.
struct Expected {
    std::string call, date, time, band, mode, rstSent, rstRcvd, sent, rcvd, qth, grid;
    bool guessed = false;
};

struct Case {
    const char* name;
    std::string line;
    int number;
    Expected expected;
    const char* station = "DL1ABC";
};

TEST(CabrilloQso, Fields) {
    const Case cases[] = {
        // The logger's own lines, points and multiplier after the received exchange.
        {"the logger's own line",
         "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 001    LY2ABC        599 005   10  LY  ",
         1,
         {"LY2ABC", "20070519", "1205", "80m", "CW", "599", "599", "001", "005", "", ""}},
        {"the logger's own phone line",
         "QSO:  7000 PH 2007-05-19 2355 DL1ABC        59  006    ES1XX         59  020   10  ES  ",
         1,
         {"ES1XX", "20070519", "2355", "40m", "SSB", "59", "59", "006", "020", "", ""}},
        {"the logger's own dupe, not scored",
         "QSO: 14000 CW 2007-05-19 1205 DL1ABC        599 002    LY2ABC        599 ab12   -      ",
         1,
         {"LY2ABC", "20070519", "1205", "20m", "CW", "599", "599", "002", "AB12", "AB12", ""}},
        // Other loggers' lines, read by the layout.
        {"FM with three-digit reports",
         "QSO: 146520 FM 2020-01-01 0101 DL1ABC 599 7 OH2BH 599 0012",
         1,
         {"OH2BH", "20200101", "0101", "2m", "FM", "599", "599", "007", "012", "", ""}},
        {"phone reports and a transmitter ID",
         "QSO:  3799 PH 1999-03-06 0711 HC8N           59  700    W1AW           59  CT     0",
         1,
         {"W1AW", "19990306", "0711", "80m", "SSB", "59", "59", "700", "CT", "CT", ""},
         "HC8N"},
        {"four-word exchanges with precedence and check",
         "QSO: 21000 CW 2010-11-06 2100 N6TW 1 A 72 CA K5ZD 4 B 73 WMA",
         1,
         {"K5ZD", "20101106", "2100", "15m", "CW", "599", "599", "001", "004", "WMA", ""},
         "N6TW"},
        {"name and state",
         "QSO:  7030 CW 2020-01-11 1800 K1ABC JOHN MA N1XX TOM CT",
         1,
         {"N1XX", "20200111", "1800", "40m", "CW", "599", "599", "JOHN", "TOM", "CT", ""},
         "K1ABC"},
        {"grids, the own one first",
         "QSO: 10G PH 2020-08-15 1400 W1XYZ FN32MC K1ABC fn42ab",
         1,
         {"K1ABC", "20200815", "1400", "3cm", "SSB", "59", "59", "FN32MC", "FN42AB", "", "FN42AB"},
         "W1XYZ"},
        {"a region as received exchange, a one-digit time",
         "QSO: 21025 CW 2020-01-01 9 DL1ABC 599 12 UA9ABC 599 mos",
         1,
         {"UA9ABC", "20200101", "0009", "15m", "CW", "599", "599", "012", "MOS", "MOS", ""}},
        {"tab separated, lower-case callsigns",
         "QSO:\t1830\tCW\t2020-01-01\t0101\tdl1abc\t599\t1\toh2bh\t599\t2",
         1,
         {"oh2bh", "20200101", "0101", "160m", "CW", "599", "599", "001", "002", "", ""}},
        {"sent number 5991 stays",
         "QSO: 10105 CW 2020-01-01 0101 DL1ABC 599 5991 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "30m", "CW", "599", "599", "5991", "002", "", ""}},
        {"other reports",
         "QSO: 3950 PH 2020-01-01 0101 DL1ABC 57 001 OH2BH 44 002",
         1,
         {"OH2BH", "20200101", "0101", "80m", "SSB", "57", "44", "001", "002", "", ""}},
        {"no exchange: the place stands for the number sent",
         "QSO: 50 CW 2020-01-01 0101 DL1ABC OH2BH",
         4,
         {"OH2BH", "20200101", "0101", "6m", "CW", "599", "599", "004", "", "", ""}},
        {"out of every band",
         "QSO: 4500 CW 2020-01-01 0101 DL1ABC 599 1 OH2BH 599 2",
         1,
         {"OH2BH", "20200101", "0101", "", "CW", "599", "599", "001", "002", "", ""}},
        // Lines that do not fit the layout: the callsign found by its shape.
        {"no RST, no sent exchange, one received",
         "QSO: 14025 CW 2020-01-01 0101 DL1ABC OH2BH 1234",
         7,
         {"OH2BH", "20200101", "0101", "20m", "CW", "599", "599", "007", "1234", "", "", true}},
        {"a received field missing",
         "QSO: 14025 CW 2020-01-01 0101 DL1ABC 599 14 K1AR 599",
         1,
         {"K1AR", "20200101", "0101", "20m", "CW", "599", "599", "014", "", "", "", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ParsedQso> q = parseCabrilloQso(c.line, c.number);
        ASSERT_TRUE(q);
        const Expected& e = c.expected;
        EXPECT_EQ(q->call, e.call);
        EXPECT_EQ(q->date, e.date);
        EXPECT_EQ(q->time, e.time);
        EXPECT_EQ(q->band, e.band);
        EXPECT_EQ(q->mode, e.mode);
        EXPECT_EQ(q->rstSent, e.rstSent);
        EXPECT_EQ(q->rstRcvd, e.rstRcvd);
        EXPECT_EQ(q->sent, e.sent);
        EXPECT_EQ(q->rcvd, e.rcvd);
        EXPECT_EQ(q->qth, e.qth);
        EXPECT_EQ(q->grid, e.grid);
        EXPECT_EQ(q->guessed, e.guessed);
        EXPECT_EQ(q->stationCall, c.station);
    }
}

TEST(CabrilloQso, NoRecordWithoutADateAndATime) {
    for (const char* line : {"QSO: 14025 CW 0101 DL1ABC 599 1 OH2BH 599 2 0",
                             "QSO: 14025 CW 2020-01-01 DL1ABC 599 1 OH2BH 599 2",
                             "QSO: 14025 CW 2020-1-1 0101 DL1ABC 599 1 OH2BH 599 2",
                             "QSO: 14025 CW 2020-01-01 12345 DL1ABC 599 1 OH2BH 599 2"})
        EXPECT_FALSE(parseCabrilloQso(line, 1)) << line;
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

// A record carries the whole exchange, the own callsign and what the header says; header
// text never reads as a field.
TEST(CabrilloQso, RecordAndHeader) {
    LogFacts facts;
    for (const char* line : {"CONTEST: ARRL-SS-CW", "OPERATORS: n6tw @K6LA", "CALLSIGN: K6LA"})
        readHeaderLine(facts, line);
    EXPECT_EQ(facts.contestId, "ARRL-SS-CW");
    EXPECT_EQ(facts.operators, std::vector<std::string>{"N6TW"});

    std::string adif;
    writeAdifRecord(adif, *parseCabrilloQso("QSO: 21000 CW 2010-11-06 2100 K6LA 1 A 72 CA K5ZD 4 B 73 WMA", 1), facts);
    EXPECT_EQ(adif,
              "<CALL:4>K5ZD <QSO_DATE:8>20101106 <TIME_ON:4>2100 <TIME_OFF:4>2100\r\n"
              "<FREQ:6>21.000 <BAND:3>15m <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599\r\n"
              "<NR_SENT:3>001 <NR_RCVD:3>004 <STX:3>001 <STX_STRING:9>1 A 72 CA <SRX:3>004 "
              "<SRX_STRING:10>4 B 73 WMA <QTH:3>WMA <QSL_SENT:1>N <QSL_RCVD:1>N\r\n"
              "<STATION_CALLSIGN:4>K6LA <OPERATOR:4>N6TW <CONTEST_ID:10>ARRL-SS-CW\r\n"
              "<EOR>\r\n");
    // A crew of several has no OPERATOR.
    readHeaderLine(facts, "OPERATORS: K1AR, K1DG");
    std::string crew;
    writeAdifRecord(crew, *parseCabrilloQso("QSO: 21000 CW 2010-11-06 2100 K6LA K5ZD", 1), facts);
    EXPECT_EQ(crew.find("OPERATOR:"), std::string::npos);

    std::string header;
    writeContestLine(header, "CONTEST: <CALL:4>FAKE");
    closeAdifHeader(header, "a<b>.log");
    EXPECT_EQ(header.find('<'), header.find("<ADIF_VER"));
    EXPECT_NE(header.find("Contest: [CALL:4]FAKE"), std::string::npos);
}

}  // namespace
}  // namespace logconv
