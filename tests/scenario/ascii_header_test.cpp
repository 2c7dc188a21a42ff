// The log's header is ASCII: a letter beyond ASCII, typed into the set-up or found in the
// previous log, is kept and written as its base letters.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::settings;

// Code page 437 characters: ö, Ö, ü, ß and a box character.
const std::string o = "\x94", O = "\x99", u = "\x81", ss = "\xE1", box = "\xC4";

// The log's header line that starts with `key`, "" when there is none.
std::string headerLine(const std::string& log, const std::string& key) {
    const size_t at = log.find("\r\n" + key);
    if (at == std::string::npos) return std::string();
    return log.substr(at + 2, log.find("\r\n", at + 2) - at - 2);
}

// DL1ABC's first start: the set-up with `name` and `address` typed, one contact, the quit.
void firstRun(TavrixRun& t, const std::string& name, const std::string& address) {
    t.sim.type(" dl1abc\ry\r" + name + "\rjo@example.com\r" + address + "\r\r")
        .snapshot("address")
        .type("\r\rn")
        .after(100);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft() << " keys left";
}

TEST(AsciiHeader, LettersTypedBeyondAsciiAreTheirBaseLetters) {
    TavrixRun t;
    firstRun(t, "J" + o + "rg Stra" + ss + "e" + box, O + "stra" + ss + "e 1");
    EXPECT_EQ(settings().operatorName, "Jorg Strasse");
    EXPECT_EQ(settings().addressLines[0], "Ostrasse 1");
    EXPECT_EQ(t.formRow("address", 7), "    Name:  Jorg Strasse");
    const std::string log = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_EQ(headerLine(log, "NAME:"), "NAME: Jorg Strasse");
    EXPECT_EQ(headerLine(log, "ADDRESS:"), "ADDRESS: Ostrasse 1");
}

TEST(AsciiHeader, APreviousLogsLettersBeyondAsciiAreWrittenAsBaseLetters) {
    TavrixRun t;
    firstRun(t, "Jo", "Street");
    std::string log = TavrixRun::readFile("DL1ABC.LOG");
    for (auto [from, to] : {std::pair<std::string, std::string>{"NAME: Jo", "NAME: J" + o + "rg"},
                            {"ADDRESS: Street", "ADDRESS: " + O + "stra" + ss + "e 1"},
                            {"E-MAIL: jo", "E-MAIL: j" + o},
                            {"CONTEST: TAVRIX", "CONTEST: T" + u + "VRIX"}})
        log.replace(log.find(from), from.size(), to);
    TavrixRun::writeFile("DL1ABC.LOG", log);
    t.restart();
    // The previous set-up accepted at once, so the form never shows the fields.
    t.sim.type(" ").keys("Ctrl+Enter").after(100).keys("n").after(100);
    t.sim.type("ES1AB 2").keys("Ctrl+Enter Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft() << " keys left";
    log = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_EQ(headerLine(log, "CONTEST:"), "CONTEST: TuVRIX INTERNATIONAL CONTEST");
    EXPECT_EQ(headerLine(log, "NAME:"), "NAME: Jorg");
    EXPECT_EQ(headerLine(log, "E-MAIL:"), "E-MAIL: jo@example.com");
    EXPECT_EQ(headerLine(log, "ADDRESS:"), "ADDRESS: Ostrasse 1");
    EXPECT_NE(log.find("ES1AB"), std::string::npos);
}

}  // namespace
