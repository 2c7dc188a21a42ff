// Each contact logged, edited, deleted or brought back is told in a UDP packet to every
// destination of the settings file, with one id from its first packet to its last.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

// The text of one element of a packet, empty when it has none.
std::string field(const std::string& packet, const std::string& name) {
    std::smatch m;
    const std::regex element("<" + name + ">([^<]*)</" + name + ">");
    return std::regex_search(packet, m, element) ? m[1].str() : "";
}
std::string root(const std::string& packet) {
    std::smatch m;
    return std::regex_search(packet, m, std::regex("\n<([A-Za-z]+)>")) ? m[1].str() : "";
}

TEST(Broadcast, EveryChangeOfTheLogIsToldToEveryDestination) {
    TavrixRun t;
    TavrixRun::writeFile("tavrix.conf", "broadcast = 127.0.0.1:12060, 192.168.1.255:12061\n");
    scriptToOperating(t.sim);
    t.sim.keys("Alt+M").type("LY2AA 1+").type("OH2BH 2+");
    t.sim.keys("Up End").type("\b\b\b7").keys("Down");  // OH2BH's number corrected
    t.sim.keys("Alt+Y Alt+U");                          // deleted and brought back
    t.sim.type("ES1XX 3+");
    t.run();

    const auto& sent = t.sim.datagrams();
    ASSERT_EQ(sent.size() % 2, 0u);
    std::vector<std::string> packets;
    for (size_t i = 0; i < sent.size(); i += 2) {
        EXPECT_EQ(sent[i].destination, "127.0.0.1:12060");
        EXPECT_EQ(sent[i + 1].destination, "192.168.1.255:12061");
        EXPECT_EQ(sent[i].bytes, sent[i + 1].bytes);
        packets.push_back(sent[i].bytes);
    }
    struct Expected {
        const char* root;
        const char* call;
        const char* rcvnr;
    };
    const Expected expected[] = {{"contactinfo", "LY2AA", "1"},    {"contactinfo", "OH2BH", "2"},
                                 {"contactreplace", "OH2BH", "7"}, {"contactdelete", "OH2BH", ""},
                                 {"contactinfo", "OH2BH", "7"},    {"contactinfo", "ES1XX", "3"}};
    ASSERT_EQ(packets.size(), std::size(expected));
    for (size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE(packets[i]);
        EXPECT_EQ(root(packets[i]), expected[i].root);
        EXPECT_EQ(field(packets[i], "call"), expected[i].call);
        EXPECT_EQ(field(packets[i], "rcvnr"), expected[i].rcvnr);
        EXPECT_EQ(field(packets[i], "StationName"), "DL1ABC");
        EXPECT_EQ(field(packets[i], "ID").size(), 32u);
    }
    const std::string& first = packets[0];
    EXPECT_EQ(field(first, "contestname"), "TAVRIX INTERNATIONAL CONTEST");
    EXPECT_EQ(field(first, "mycall"), "DL1ABC");
    EXPECT_EQ(field(first, "band"), "3.5");
    EXPECT_EQ(field(first, "rxfreq"), "350000");  // tens of hertz
    EXPECT_EQ(field(first, "mode"), "SSB");
    EXPECT_EQ(field(first, "snt"), "59");
    EXPECT_EQ(field(first, "sntnr"), "1");
    EXPECT_EQ(field(first, "points"), "10");
    EXPECT_EQ(field(first, "ismultiplier1"), "1");
    EXPECT_EQ(field(packets[2], "oldcall"), "OH2BH");
    // One contact, one id: through its correction, deletion and return.
    for (size_t i : {2, 3, 4}) EXPECT_EQ(field(packets[i], "ID"), field(packets[1], "ID"));
    EXPECT_NE(field(packets[0], "ID"), field(packets[1], "ID"));
    EXPECT_NE(field(packets[5], "ID"), field(packets[1], "ID"));
    // The next contact after all that is the log's third, with serial 003.
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(44, 20), "59  002    OH2BH    ");
    EXPECT_EQ(lines[1].substr(69, 8), "59  007 ");
    EXPECT_EQ(lines[2].substr(44, 20), "59  003    ES1XX    ");

    // The contacts read at the next start are not told again.
    t.restart();
    t.sim.type(" \r").after(100).keys("Alt+M");
    t.run();
    EXPECT_TRUE(t.sim.datagrams().empty());
}

}  // namespace
