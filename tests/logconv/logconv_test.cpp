// The converter as the operator runs it, on the sim backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "logconv/batch.h"
#include "logconv/converter.h"
#include "platform/files.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/temp_folder.h"
#include "version.h"

namespace {

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}
std::string row(const platform::TextScreen& s, int r, int from, int length) {
    std::string text = s.text(from, r, length);
    return text.erase(text.find_last_not_of(' ') + 1);
}

const std::string cabrillo =
    "START-OF-LOG: 2.0\r\nCONTEST: TAVRIX INTERNATIONAL CONTEST\r\nCALLSIGN: DL1ABC\r\n"
    "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 001    LY2ABC        599 005   10  LY  \r\n"
    "QSO:  7000 PH 2007-05-19 2355 DL1ABC        59  006    ES1XX         59  020   10  ES  \r\n"
    "END-OF-LOG:\r\n";

struct LogconvRun {
    test::TempFolder folder;
    platform::SimBackend sim;
    int exitCode = -1;
    void run() {
        try {
            exitCode = platform::runProgram(sim, "logconv", logconv::runLogconv);
        } catch (const platform::ScriptEnd&) {
        }
    }
};

TEST(Logconv, OneMatchConvertsWithoutAList) {
    LogconvRun t;
    writeFile("DL1ABC.LOG", cabrillo);
    t.sim.snapshot("typed").type("dl1abc").keys("Ctrl+C").type("\r");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    const auto& typed = t.sim.snapshotOf("typed");
    EXPECT_EQ(row(typed, 2, 5, 31), "╔═════ CABRILLO to ADIF ══════╕");
    EXPECT_EQ(row(typed, 4, 7, 27), " FileName:");
    EXPECT_EQ(typed.cell(8, 4).attr, 0x1F);
    EXPECT_EQ(t.sim.now(), 800);  // the end message stays 20 periods of 40 ms
    EXPECT_EQ(readFile("DL1ABC.adi"),
              "ADIF export from CABRILLO format.\r\n"
              "Converted by logconv, the Cabrillo-to-ADIF companion of the tavrix logger.\r\n"
              "\r\n"
              "Contest: TAVRIX INTERNATIONAL CONTEST\r\n"
              "Sourse :\"DL1ABC.LOG\"\r\n"
              "\r\n"
              "<ADIF_VER:5>3.1.4 <PROGRAMID:7>logconv\r\n"
              "<EOH>\r\n"
              "<CALL:6>LY2ABC <QSO_DATE:8>20070519 <TIME_ON:4>1205 <TIME_OFF:4>1205\r\n"
              "<FREQ:5>3.500 <BAND:3>80m <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599\r\n"
              "<NR_SENT:3>001 <NR_RCVD:3>005 <STX:3>001 <SRX:3>005 <QSL_SENT:1>N <QSL_RCVD:1>N\r\n"
              "<STATION_CALLSIGN:6>DL1ABC <CONTEST_ID:28>TAVRIX INTERNATIONAL CONTEST\r\n"
              "<EOR>\r\n"
              "<CALL:5>ES1XX <QSO_DATE:8>20070519 <TIME_ON:4>2355 <TIME_OFF:4>2355\r\n"
              "<FREQ:5>7.000 <BAND:3>40m <MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59\r\n"
              "<NR_SENT:3>006 <NR_RCVD:3>020 <STX:3>006 <SRX:3>020 <QSL_SENT:1>N <QSL_RCVD:1>N\r\n"
              "<STATION_CALLSIGN:6>DL1ABC <CONTEST_ID:28>TAVRIX INTERNATIONAL CONTEST\r\n"
              "<EOR>\r\n");
}

TEST(Logconv, NineMatchesListTheFirstEightSorted) {
    LogconvRun t;
    for (int i = 9; i >= 1; --i) writeFile("X.A" + std::to_string(i), cabrillo);
    t.sim.type("x\r").snapshot("list").keys("Up").snapshot("last").type("\r").key(' ');
    t.run();
    const auto& list = t.sim.snapshotOf("list");
    std::vector<std::string> shown;
    for (int r = 4; r <= 11; ++r) shown.push_back(row(list, r, 37, 14));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(row(list, 12, 37, 14), "");
    EXPECT_EQ(row(list, 3, 41, 4), "↑ ↓");
    EXPECT_EQ(list.cell(38, 4).attr, 0x1F);
    const auto& last = t.sim.snapshotOf("last");
    EXPECT_EQ(last.cell(38, 11).attr, 0x1F);
    EXPECT_EQ(last.cell(38, 4).attr, 0x07);
    EXPECT_NE(readFile("X.adi").find("Sourse :\"" + shown.back().substr(1) + "\""), std::string::npos);
}

// The question and the end message name the ADIF file as it stands on disk.
TEST(Logconv, AnExistingOutputIsOverwrittenOnlyWhenTheOperatorAgrees) {
    for (const char* existing : {"DL1ABC.ADI", "dl1abc.adi", "Dl1abc.Adi"}) {
        SCOPED_TRACE(existing);
        {
            LogconvRun t;
            writeFile("DL1ABC.LOG", cabrillo);
            writeFile(existing, "keep");
            t.sim.type("DL1ABC.LOG\r").snapshot("question").type("n");
            t.run();
            EXPECT_EQ(t.exitCode, 4);  // the overwrite refused
            EXPECT_EQ(readFile(existing), "keep");
            EXPECT_EQ(row(t.sim.snapshotOf("question"), 6, 10, 21), "  File '" + std::string(existing) + "'");
            EXPECT_EQ(row(t.sim.snapshotOf("question"), 8, 10, 21), "  OverWrite (Y/N)?");
        }
        {
            LogconvRun t;
            writeFile("DL1ABC.LOG", cabrillo);
            writeFile(existing, "old");
            t.sim.type("DL1ABC.LOG\r").type("x\r").snapshot("end");
            t.sim.setIdleLimit(100);  // the script ends while the message stands
            t.run();
            EXPECT_EQ(readFile(existing).substr(0, 4), "ADIF");
            EXPECT_EQ(platform::findFiles("DL1ABC.adi", false).size(), 1u);
            EXPECT_EQ(row(t.sim.snapshotOf("end"), 6, 8, 26), "Output file: '" + std::string(existing) + "'");
        }
    }
}

// The list offers only files that can be logs: none of the logger's side files, whatever
// the case of their extensions; one log left is converted without a list.
TEST(Logconv, TheListLeavesOutTheLoggersSideFiles) {
    struct Case {
        std::vector<std::string> files;
        const char* typed;
        std::vector<std::string> listed;  // none: no list
        int code;                         // -1: waiting on the list
        const char* source;               // the log converted
    };
    const std::vector<std::string> sideFiles = {"X.NOT", "X.lck", "X.Old", "X.bak", "X.UBN",
                                                "X.adi", "X.CBR", "X.ini", "X.INI"};
    std::vector<std::string> twoLogs = sideFiles;
    twoLogs.insert(twoLogs.end(), {"X.TXT", "X.LOG"});
    std::vector<std::string> oneLog = sideFiles;
    oneLog.erase(oneLog.begin() + 5);  // no ADIF file: no overwrite question
    oneLog.push_back("X.log");
    const Case cases[] = {
        {twoLogs, "x\r", {" X.LOG", " X.TXT"}, -1, ""},
        {oneLog, "x\r", {}, 0, "X.log"},
        {{"TAVRIX.INI", "TAVRIX.lck"}, "tavrix\r", {}, 2, ""},  // not found
        {{"X.CBRX", "X.BAK2"}, "x\r", {" X.BAK2", " X.CBRX"}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.back());
        LogconvRun t;
        for (const std::string& f : c.files) writeFile(f, cabrillo);
        t.sim.type(c.typed);
        if (!c.listed.empty()) t.sim.snapshot("list");
        t.run();
        EXPECT_EQ(t.exitCode, c.code);
        std::vector<std::string> shown;
        for (int r = 4; !c.listed.empty() && r <= 11; ++r)
            if (std::string name = row(t.sim.snapshotOf("list"), r, 37, 14); !name.empty()) shown.push_back(name);
        EXPECT_EQ(shown, c.listed);
        if (*c.source) {
            EXPECT_NE(readFile("X.adi").find("Sourse :\"" + std::string(c.source) + "\""), std::string::npos);
        }
    }
}

TEST(Logconv, UnknownNamesAreReportedAndNothingIsWritten) {
    // The 12-character name loses its last character before it is looked up.
    for (const char* typed : {"nolog\r", "abcdefgh.log\r", "dl1abc/p\r"}) {
        LogconvRun t;
        writeFile("ABCDEFGH.LOG", cabrillo);
        t.sim.type(typed);
        t.run();
        EXPECT_EQ(t.exitCode, 2) << typed;      // not found
        EXPECT_EQ(t.sim.now(), 1000) << typed;  // the report stands for one second
        EXPECT_TRUE(platform::findFiles("ABCDEFGH.adi", false).empty()) << typed;
    }
    LogconvRun slash;
    writeFile("DL1ABC-P.LOG", cabrillo);
    slash.sim.type("dl1abc/p\r").key(' ');
    slash.run();
    EXPECT_TRUE(platform::fileExists("DL1ABC-P.adi"));
}

// A file without QSO lines is no Cabrillo log: the error box, and an ADIF file already
// there (one the operator agreed to overwrite) stays as it was; none is made otherwise.
TEST(Logconv, AFileWithoutQsoLinesShowsTheErrorBoxAndWritesNothing) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an ADIF file there" : "no ADIF file");
        LogconvRun t;
        writeFile("NOTES.TXT", "just some text\r\nQSO: too short\r\n");
        if (existing) writeFile("NOTES.ADI", "a good ADIF file");
        t.sim.type(existing ? "notes.txt\r" : "notes\r");
        if (existing) t.sim.type("y");
        t.sim.snapshot("error").key(' ');
        t.run();
        EXPECT_EQ(t.exitCode, 3);  // not Cabrillo
        EXPECT_EQ(row(t.sim.snapshotOf("error"), 6, 8, 24), " Not \"Cabrillo\" format");
        EXPECT_EQ(row(t.sim.snapshotOf("error"), 7, 8, 24), " or no QSO in the log!");
        EXPECT_EQ(platform::findFiles("NOTES.adi", false).size(), existing ? 1u : 0u);
        if (existing) {
            EXPECT_EQ(readFile("NOTES.ADI"), "a good ADIF file");
        }
        EXPECT_FALSE(platform::fileExists("NOTES.adi.tmp"));
    }
}

TEST(Logconv, EnterOnAnEmptyNameDoesNothingAndAltXEnds) {
    LogconvRun t;
    t.sim.type("\r").keys("Alt+X");
    t.run();
    EXPECT_EQ(t.exitCode, 5);  // left by the operator
    EXPECT_EQ(t.sim.screen().text(1, 1, 5), "     ");
}

}  // namespace

namespace {

// logconv on the command line: the same ADIF file as the interactive program makes, and an
// exit code for every way it can end.
TEST(LogconvBatch, ConvertsLikeTheScreensAndSaysWhyNot) {
    LogconvRun t;
    writeFile("DL1ABC.LOG", cabrillo);
    t.sim.type("dl1abc\r").key(' ');
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    const std::string interactive = readFile("DL1ABC.adi");
    std::filesystem::remove("DL1ABC.adi");
    writeFile("NOTES.TXT", "no contacts here\r\n");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"DL1ABC.LOG"}, 0},
        {{"DL1ABC.LOG"}, 4},        // the output is there now
        {{"DL1ABC.LOG", "-f"}, 0},  // -f overwrites it
        {{"DL1ABC.LOG", "-o", "other.adi"}, 0},
        {{"DL1ABC.LOG", "-o", "no-such-folder/x.adi"}, 1},  // cannot be written
        {{"MISSING.LOG"}, 2},
        {{"NOTES.TXT"}, 3},  // no QSO line: no file is written
        {{"DL1ABC.LOG", "-x"}, 6},
        {{}, 6},
        {{"--version"}, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = logconv::runBatchProgram(t.sim, c.args);
        const std::string said = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << said;
        if (c.code == 0 && !c.args.empty() && c.args[0] == "DL1ABC.LOG") {
            EXPECT_NE(said.find("2 QSOs written to"), std::string::npos) << said;
        }
    }
    EXPECT_EQ(readFile("DL1ABC.adi"), interactive);
    EXPECT_EQ(readFile("other.adi"), interactive);
    EXPECT_FALSE(platform::fileExists("NOTES.adi"));
}

// The output never takes the input's place, an unreadable log is told from an unwritable
// output, and standard output takes the ADIF text as a file would.
TEST(LogconvBatch, NeverOverTheLogAndOnlyOneWayToFail) {
    LogconvRun t;
    writeFile("M.adi", cabrillo);
    writeFile("DL1ABC.LOG", cabrillo +
                                "QSO: 14025 CW 0101 DL1ABC 599 1 OH2BH 599 2 0\r\n"
                                "QSO: 14025 CW 2020-01-01 0101 DL1ABC 599 14 K1AR 599\r\n");
    auto batch = [&](const std::vector<std::string>& args, std::string* out = nullptr) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = logconv::runBatchProgram(t.sim, args);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string written = testing::internal::GetCapturedStdout();
        if (out) *out = written;
        return std::make_pair(code, said);
    };
    EXPECT_EQ(batch({"M.adi", "-f"}).first, 8);
    EXPECT_EQ(batch({"DL1ABC.LOG", "-o", "dl1abc.log", "-f"}).first, 8);
    EXPECT_EQ(readFile("M.adi"), cabrillo);

    std::string standardOutput;
    auto [code, said] = batch({"DL1ABC.LOG", "-o", "-"}, &standardOutput);
    EXPECT_EQ(code, 0);
    EXPECT_NE(said.find("3 QSOs written to standard output; 1 lines did not fit"), std::string::npos) << said;
    EXPECT_NE(said.find("1 QSO lines without a date or a time were left out"), std::string::npos) << said;
    EXPECT_FALSE(platform::fileExists("-"));
    EXPECT_EQ(std::count(standardOutput.begin(), standardOutput.end(), '\n'), 8 + 3 * 5);
    batch({"DL1ABC.LOG"});
    EXPECT_EQ(readFile("DL1ABC.adi"), standardOutput);

    t.sim.failFileOperationsNamed("open DL1ABC.LOG read", EACCES);
    auto [unreadable, why] = batch({"DL1ABC.LOG", "-f"});
    EXPECT_EQ(unreadable, 7);
    EXPECT_NE(why.find("DL1ABC.LOG cannot be read: permission denied"), std::string::npos) << why;
    EXPECT_EQ(readFile("DL1ABC.adi"), standardOutput);
}

// Header lines that stand among or after the QSO lines: their facts go into every record,
// the first record too, and a Contest line after the first QSO line stands after <EOH>
// and before the first record; a line tagged "qso:" in small letters makes no record.
TEST(LogconvBatch, HeaderLinesAfterTheQsoLinesCountForEveryRecord) {
    LogconvRun t;
    writeFile("LATE.LOG",
              "START-OF-LOG: 3.0\r\nCONTEST: EARLY TEST\r\n"
              "qso: 14025 CW 2020-01-01 0100 DL1ABC 599 1 OH2BH 599 2\r\n"
              "QSO: 14025 CW 2020-01-01 0101 DL1ABC 599 1 OH2BH 599 2\r\n"
              "Contest: LATE TEST\r\n"
              "QSO: 14025 CW 2020-01-01 0102 DL1ABC 599 2 K1AR 599 3\r\n"
              "OPERATORS: DL2XYZ\r\nEND-OF-LOG:\r\n");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = logconv::runBatchProgram(t.sim, {"LATE.LOG", "-o", "-"});
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string adif = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << said;
    EXPECT_NE(said.find("2 QSOs written"), std::string::npos) << said;
    const size_t early = adif.find("Contest: EARLY TEST"), eoh = adif.find("<EOH>");
    const size_t late = adif.find("Contest: LATE TEST"), firstRecord = adif.find("<CALL:");
    ASSERT_NE(late, std::string::npos) << adif;
    EXPECT_LT(early, eoh);
    EXPECT_LT(eoh, late);
    EXPECT_LT(late, firstRecord);
    const auto newLines = [&](size_t from, size_t to) {
        return std::count(adif.begin() + from, adif.begin() + to, '\n');
    };
    EXPECT_EQ(newLines(firstRecord, adif.size()), 2 * 5);  // the two records, and nothing after
    for (const char* field : {"<OPERATOR:6>DL2XYZ", "<CONTEST_ID:9>LATE TEST"}) {
        const size_t first = adif.find(field);
        EXPECT_GT(first, firstRecord) << field << "\n" << adif;
        EXPECT_LT(first, adif.find("<EOR>")) << field;
        EXPECT_NE(adif.find(field, first + 1), std::string::npos) << field;
    }
}

// On the screens: a log named like its ADIF file is not converted over itself, and one
// that cannot be read says so.
TEST(Logconv, TheLogIsNeverItsOwnOutput) {
    {
        LogconvRun t;
        writeFile("M.ADI", cabrillo);
        t.sim.type("m.adi\r").snapshot("box").key(' ');
        t.run();
        EXPECT_EQ(t.exitCode, 8);
        EXPECT_EQ(row(t.sim.snapshotOf("box"), 7, 8, 24), " replace the log itself!");
        EXPECT_EQ(readFile("M.ADI"), cabrillo);
    }
    {
        LogconvRun t;
        writeFile("DL1ABC.LOG", cabrillo);
        t.sim.failFileOperationsNamed("open DL1ABC.LOG read", EACCES);
        t.sim.type("dl1abc\r");
        t.run();
        EXPECT_EQ(t.exitCode, 7);
        EXPECT_FALSE(platform::fileExists("DL1ABC.adi"));
    }
    {
        // The end message counts the lines read by shape and those left out.
        LogconvRun t;
        writeFile("DL1ABC.LOG", cabrillo + "QSO: 14025 CW 0101 DL1ABC 599 1 OH2BH 599 2 0\r\n"
                                           "QSO: 14025 CW 2020-01-01 0101 DL1ABC 599 14 K1AR 599\r\n");
        t.sim.type("dl1abc\r").snapshot("end");
        t.sim.setIdleLimit(100);  // the script ends while the message stands
        t.run();
        EXPECT_EQ(row(t.sim.snapshotOf("end"), 6, 8, 26), "Output file: 'DL1ABC.adi'");  // as made
        EXPECT_EQ(row(t.sim.snapshotOf("end"), 7, 8, 26), "1 guessed, 1 left out");
    }
}

}  // namespace

namespace {

// logconv --cabrillo: a Cabrillo 3.0 file from the logger's own log only, beside it as
// LOG.cbr or where -o says, never over the log; a log of another program is refused.
// Header lines without a 3.0 tag (EQUIPMENT, ANTENNAE) and empty ones are left out.
TEST(LogconvBatch, CabrilloExportOfTheLoggersOwnLogOnly) {
    LogconvRun t;
    const std::string own = "START-OF-LOG: 2.0\r\nCONTEST: TAVRIX INTERNATIONAL CONTEST\r\nCALLSIGN: DL1ABC\r\n"
                            "CATEGORY: SO-CW (B)\r\nNAME: Jo\r\nE-MAIL: jo@example.org\r\nADDRESS: Street 1\r\n"
                            "ADDRESS: \r\nADDRESS: Town\r\nEQUIPMENT: TS-590\r\nANTENNAE: dipole\r\n"
                            "SOAPBOX: Good   fun\r\nSOAPBOX: \r\n" +
                            cabrillo.substr(cabrillo.find("QSO:")) + "\r\n       SCORE TABLE:\r\n";
    writeFile("DL1ABC.LOG", own);
    writeFile("NOCAT.LOG", cabrillo);  // the logger's QSO lines, but no CATEGORY: line
    writeFile("OTHER.LOG", "START-OF-LOG: 2.0\r\nCALLSIGN: I44Z\r\nCATEGORY: SO-MIX (A)\r\n"
                           "QSO: 14000 CW 2024-07-13 1200 I44Z 599 15 K1AR 599 05\r\nEND-OF-LOG:\r\n");
    writeFile("ODDCAT.LOG", own.substr(0, own.find("SO-CW")) + "SINGLE-OP" + own.substr(own.find(" (B)") + 4));
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string said;  // a part of what it says on standard error
    };
    const Case cases[] = {
        {{"DL1ABC.LOG", "--cabrillo"}, 0, "2 QSOs, claimed score 20, written to DL1ABC.cbr"},
        {{"DL1ABC.LOG", "--cabrillo"}, 4, "DL1ABC.cbr exists"},
        {{"--cabrillo", "DL1ABC.LOG", "-f"}, 0, "written to DL1ABC.cbr"},
        {{"DL1ABC.LOG", "--cabrillo", "-o", "entry.log"}, 0, "written to entry.log"},
        {{"DL1ABC.LOG", "--cabrillo", "-o", "dl1abc.log", "-f"}, 8, "the Cabrillo 3.0 file"},
        {{"NOCAT.LOG", "--cabrillo"}, 9, "no CATEGORY: line"},
        {{"OTHER.LOG", "--cabrillo"}, 9, "line 4 is not a QSO line of the logger"},
        {{"ODDCAT.LOG", "--cabrillo"}, 9, "the category 'SINGLE-OP' is none of the logger's"},
        {{"MISSING.LOG", "--cabrillo"}, 2, "no such log"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        testing::internal::CaptureStderr();
        const int code = logconv::runBatchProgram(t.sim, c.args);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    EXPECT_EQ(readFile("DL1ABC.LOG"), own);
    for (const char* refused : {"NOCAT.cbr", "OTHER.cbr", "ODDCAT.cbr"}) EXPECT_FALSE(platform::fileExists(refused));
    EXPECT_EQ(readFile("entry.log"), readFile("DL1ABC.cbr"));
    EXPECT_EQ(readFile("DL1ABC.cbr"),
              "START-OF-LOG: 3.0\r\nCREATED-BY: tavrix " TAVRIX_VERSION "\r\nCONTEST: TAVRIX-INTERNATIONAL-CONTEST\r\n"
              "CALLSIGN: DL1ABC\r\nCATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-MODE: CW\r\n"
              "CATEGORY-TRANSMITTER: ONE\r\nCLAIMED-SCORE: 20\r\nNAME: Jo\r\nADDRESS: Street 1\r\n"
              "ADDRESS: Town\r\nEMAIL: jo@example.org\r\nOPERATORS: DL1ABC\r\nSOAPBOX: Good fun\r\n"
              "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 001    LY2ABC        599 005\r\n"
              "QSO:  7000 PH 2007-05-19 2355 DL1ABC        59  006    ES1XX         59  020\r\n"
              "END-OF-LOG:\r\n");
}

}  // namespace
