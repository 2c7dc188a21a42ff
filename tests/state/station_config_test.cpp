#include "logger/state/station_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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

TEST(StationConfig, TheStationNetworksSettingsAndWhatIsRefused) {
    const StationConfig c = parseStationConfig(
        "network = nats://10.0.0.5:4222, nats+tls://backup.example:4222\n"
        "station = RUN-2\n"
        "network-user = op\n"
        "network-password = s3cret\n"
        "network-ca = /etc/ssl/station.pem\n"
        "network = nats://op:s3cret@10.0.0.5:4222\n"
        "network = http://10.0.0.5\n"
        "station = two words\n");
    EXPECT_EQ(c.network, "nats://10.0.0.5:4222, nats+tls://backup.example:4222");
    EXPECT_EQ(c.station, "RUN-2");
    EXPECT_EQ(c.networkUser, "op");
    EXPECT_EQ(c.networkPassword, "s3cret");
    EXPECT_EQ(c.networkCa, "/etc/ssl/station.pem");
    ASSERT_EQ(c.problems.size(), 3u);
    // An address with a login in it is refused without being shown.
    EXPECT_EQ(c.problems[0].find("s3cret"), std::string::npos) << c.problems[0];
    EXPECT_EQ(c.problems[0].rfind("line 6: network is nats://HOST:PORT", 0), 0u) << c.problems[0];
    EXPECT_EQ(c.problems[1].rfind("line 7: network", 0), 0u);
    EXPECT_EQ(c.problems[2], "line 8: station is 1 to 32 letters, digits, - and _, not \"two words\"");
}

// A settings file that others may read gives no password or token, with a notice that
// does not show them; the environment's network and station name win over the file's.
TEST(StationConfig, NetworkSecretsOnlyFromAFileOthersCannotRead) {
    const struct {
        std::filesystem::perms mode;
        bool secretsUsed;
    } cases[] = {
        {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, true},
        {std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read, false},
        {std::filesystem::perms::owner_read | std::filesystem::perms::others_read, false},
    };
    for (const auto& c : cases) {
        TavrixRun t;
        TavrixRun::writeFile("tavrix.conf", "network = nats://a.example:4222\nstation = RUN\nnetwork-token = t0ken\n");
        std::filesystem::permissions("tavrix.conf", c.mode);
        ::setenv("TAVRIX_STATION", "MULT", 1);
        t.sim.type(" dl1abc\ry\r").after(100);
        t.run();
        ::unsetenv("TAVRIX_STATION");
        EXPECT_EQ(settings().network.servers, "nats://a.example:4222");
        EXPECT_EQ(settings().network.station, "MULT");
        EXPECT_EQ(settings().network.token, c.secretsUsed ? "t0ken" : "");
        const bool refused = std::any_of(t.sim.notices().begin(), t.sim.notices().end(), [](const std::string& n) {
            return n.find("may be read by others") != std::string::npos;
        });
        EXPECT_EQ(refused, !c.secretsUsed);
        for (const std::string& notice : t.sim.notices()) EXPECT_EQ(notice.find("t0ken"), std::string::npos);
    }
}

}  // namespace
}  // namespace tavrix
