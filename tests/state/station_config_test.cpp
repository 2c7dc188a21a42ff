#include "logger/state/station_config.h"

#include <gtest/gtest.h>

#include "logger/state/contest_state.h"
#include "tests/support/tavrix_run.h"

namespace tavrix {
namespace {

using test::TavrixRun;

TEST(StationConfig, NamesValuesCommentsAndWhatCannotBeTaken) {
    const StationConfig c = parseStationConfig(
        "# the station\n"
        "rig = model=2 port=localhost:4532\r\n"
        "COM2=cwdaemon:localhost\n"
        "\n"
        "broadcast = 127.0.0.1:12060, 192.168.1.5:12061\n"
        "broadcast = nowhere\n"
        "rgi = model=1\n"
        "just words\n"
        "sound = loud\n"
        "name = Anna Tamm\n"
        "address = Main St 1\n"
        "address = Tallinn\n"
        "email = " + std::string(63, 'x') + "\n");
    EXPECT_EQ(c.rig, "model=2 port=localhost:4532");
    EXPECT_EQ(c.ports.at("COM2"), "cwdaemon:localhost");
    EXPECT_EQ(c.broadcast, (std::vector<std::string>{"127.0.0.1:12060", "192.168.1.5:12061"}));
    EXPECT_EQ(c.name, "Anna Tamm");
    EXPECT_EQ(c.address, (std::vector<std::string>{"Main St 1", "Tallinn"}));
    EXPECT_EQ(c.email, "");
    EXPECT_EQ(c.sound, "");
    EXPECT_EQ(c.problems, (std::vector<std::string>{
                              "line 6: broadcast \"nowhere\" is not HOST:PORT",
                              "line 7: unknown setting \"rgi\"",
                              "line 8: not \"name = value\"",
                              "line 9: sound is pulse, alsa, jack, speaker or none, not \"loud\"",
                              "line 13: email is longer than 62 characters",
                          }));
}

TEST(StationConfig, TheVoiceFolderAndItsPtt) {
    const StationConfig defaults = parseStationConfig("");
    EXPECT_EQ(defaults.voice, "voice");
    EXPECT_FALSE(defaults.pttThroughRig);
    const StationConfig c = parseStationConfig("voice = /srv/voice files\nptt = rig\nptt = radio\nvoice =\n");
    EXPECT_EQ(c.voice, "/srv/voice files");
    EXPECT_TRUE(c.pttThroughRig);
    EXPECT_EQ(c.problems, (std::vector<std::string>{"line 3: ptt is rig or port, not \"radio\"",
                                                    "line 4: voice names no folder"}));
}

// The folder's settings file gives a new folder's set-up its defaults, and what it holds
// that cannot be taken is shown at start; the operator's choices come back in the next run.
TEST(StationConfig, DefaultsForTheSetUpAndChoicesKeptBetweenRuns) {
    TavrixRun t;
    TavrixRun::writeFile("tavrix.conf",
                         "name = Anna Tamm\nemail = anna@example.ee\naddress = Main St 1\nrgi = x\n");
    t.sim.type(" dl1abc\ry\r\r\r\r\r\r\r").type("n").after(100);  // every default taken
    t.sim.keys("Shift+Tab Alt+X").type("y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    const std::string log = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_NE(log.find("NAME: Anna Tamm\r\nE-MAIL: anna@example.ee\r\nADDRESS: Main St 1\r\n"), std::string::npos)
        << log;
    ASSERT_FALSE(t.sim.notices().empty());
    EXPECT_EQ(t.sim.notices().front(), "tavrix.conf line 4: unknown setting \"rgi\"");
    EXPECT_NE(TavrixRun::readFile("tavrix.state").find("style = VEGA"), std::string::npos);

    t.restart();
    t.sim.type(" \r").after(100);
    t.run();
    EXPECT_EQ(settings().sendingStyle, SendingStyle::Vega);
}

}  // namespace
}  // namespace tavrix
