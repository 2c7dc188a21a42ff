// The station network's link against real NATS servers with JetStream, started by the test
// on the loopback address with their stores in a temporary folder; skipped where nats-server
// is not installed.
#include "platform/terminal/nats_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

#include "tests/support/eventually.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using test::eventually;

std::string findProgram(const std::string& name) {
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/usr/local/bin", "/usr/local/sbin"}) {
        const std::string path = std::string(folder) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// A port on the loopback address that nothing listens on just now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

struct TempFolder {
    TempFolder() {
        char name[] = "/tmp/tavrix_nats_XXXXXX";
        if (::mkdtemp(name)) path = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string path;
};

// One nats-server with JetStream, from a configuration of its own; started again on the
// same port and store after a kill.
class Server {
  public:
    Server(const std::string& folder, const std::string& name, const std::string& extra = {},
           bool jetStream = true)
        : port_(freePort()), folder_(folder + "/" + name) {
        fs::create_directories(folder_);
        std::ofstream conf(folder_ + "/server.conf");
        conf << "listen: 127.0.0.1:" << port_ << "\n"
             << "server_name: " << name << "\n"
             << extra;
        if (jetStream) conf << "jetstream { store_dir: \"" << folder_ << "/store\" }\n";
    }
    ~Server() { kill(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string log = folder_ + "/server.log";
            const std::string conf = folder_ + "/server.conf";
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            const std::string program = findProgram("nats-server");
            ::execl(program.c_str(), "nats-server", "-c", conf.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    bool startAndWait() {
        start();
        return eventually([this] { return accepts(port_); });
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int port() const { return port_; }
    std::string url(const std::string& scheme = "nats") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }

  private:
    pid_t pid_ = -1;
    int port_;
    std::string folder_;
};

#define NEEDS_NATS_SERVER() \
    if (findProgram("nats-server").empty()) GTEST_SKIP() << "nats-server is not installed"

NetworkSettings settingsFor(const std::string& servers, const std::string& station,
                            const std::string& contest = "CQWW") {
    NetworkSettings settings;
    settings.servers = servers;
    settings.station = station;
    settings.contest = contest;
    return settings;
}

std::unique_ptr<NatsLink> openLink(const NetworkSettings& settings) {
    std::string error;
    auto link = NatsLink::open(settings, error);
    EXPECT_NE(link, nullptr) << error;
    return link;
}

// Every event a link hands over, gathered as a program would take them.
struct Taken {
    std::vector<NetworkEvent> events;
    size_t take(NatsLink& link) {
        for (NetworkEvent& event : link.takeEvents()) events.push_back(std::move(event));
        return events.size();
    }
    std::vector<std::string> data() const {
        std::vector<std::string> all;
        for (const NetworkEvent& event : events) all.push_back(event.data);
        return all;
    }
    // The stream's numbers from 1 on, each once, in order.
    bool inOrderFromFirst() const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].sequence != i + 1) return false;
        return true;
    }
};

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> all;
    for (int i = from; i <= to; ++i) all.push_back(prefix + std::to_string(i));
    return all;
}

void publishAll(NatsLink& link, const std::vector<std::string>& events) {
    for (const std::string& event : events) link.publish("id-" + event, event);
}

// Every notice said until none is left.
std::vector<std::string> notices(NatsLink& link) {
    std::vector<std::string> all;
    for (std::string notice = link.takeNotice(); !notice.empty(); notice = link.takeNotice())
        all.push_back(notice);
    return all;
}

bool saidSoFar(NatsLink& link, std::vector<std::string>& said, const std::string& part) {
    for (const std::string& notice : notices(link)) said.push_back(notice);
    for (const std::string& notice : said)
        if (notice.find(part) != std::string::npos) return true;
    return false;
}

TEST(NatsLinkSettings, RefusesWhatWouldChangeASubjectOrAddress) {
    const std::string tooLong(33, 'A');
    const struct {
        const char* servers;
        const char* station;
        std::string contest;
        const char* reason;
    } cases[] = {
        {"nats://127.0.0.1:4222", "RUN1", "", "contest name"},
        {"nats://127.0.0.1:4222", "RUN1", "CQ.WW", "contest name"},
        {"nats://127.0.0.1:4222", "RUN1", "CQ*", "contest name"},
        {"nats://127.0.0.1:4222", "RUN1", "CQ>", "contest name"},
        {"nats://127.0.0.1:4222", "RUN1", "CQ WW", "contest name"},
        {"nats://127.0.0.1:4222", "RUN1", tooLong, "contest name"},
        {"nats://127.0.0.1:4222", "RUN.1", "CQWW", "station name"},
        {"nats://127.0.0.1:4222", "", "CQWW", "station name"},
        {"nats://127.0.0.1:4222", "RUN1\n", "CQWW", "station name"},
        {"", "RUN1", "CQWW", "names no server"},
        {"ws://127.0.0.1:4222", "RUN1", "CQWW", "is not nats://"},
        {"nats://op:s3cr3t@127.0.0.1:4222,nats+tls://127.0.0.1:4223", "RUN1", "CQWW",
         "all nats+tls://"},
        {"nats://op:s3cr3t@127.0.0.1 :4222", "RUN1", "CQWW", "is not an address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.servers) + " / " + c.station + " / " + c.contest);
        std::string error;
        EXPECT_EQ(NatsLink::open(settingsFor(c.servers, c.station, c.contest), error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    }
    // The longest names there may be are taken.
    std::string error;
    const auto longest = NatsLink::open(
        settingsFor("nats://127.0.0.1:1", std::string(32, 'S'), std::string(32, 'c')), error);
    if (error.find("needs libnats") != std::string::npos) GTEST_SKIP() << error;
    EXPECT_NE(longest, nullptr) << error;
}

// Run by tests/terminal/no_libnats_test.sh with a libnats.so.3.4 that has none of its
// functions: the network is refused with the package to install.
TEST(NatsLinkWithoutLibrary, SaysWhichPackageIsNeeded) {
    if (!std::getenv("TAVRIX_TEST_NO_LIBNATS")) GTEST_SKIP() << "run by no_libnats_test.sh";
    std::string error;
    EXPECT_EQ(NatsLink::open(settingsFor("nats://127.0.0.1:4222", "RUN1"), error), nullptr);
    EXPECT_NE(error.find("needs libnats (Debian package libnats3.4)"), std::string::npos) << error;
}

TEST(NatsLink, PublishesAndEveryStationTakesTheWholeStreamInOrder) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    Server server(folder.path, "n1");
    ASSERT_TRUE(server.startAndWait());
    auto run1 = openLink(settingsFor(server.url(), "RUN1"));
    ASSERT_TRUE(run1);
    const auto sent = numbered("QSO ", 1, 20);
    publishAll(*run1, sent);
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 20; })) << run1->acknowledged();
    EXPECT_TRUE(run1->connected());
    Taken own;
    ASSERT_TRUE(eventually([&] { return own.take(*run1) >= 20; }));
    EXPECT_EQ(own.data(), sent);
    EXPECT_TRUE(own.inOrderFromFirst());
    // The stream is on disk and knows an id for a week, long enough for any contest.
    std::ifstream meta(folder.path + "/n1/store/jetstream/$G/streams/TAVRIX_CQWW/meta.inf");
    const std::string config((std::istreambuf_iterator<char>(meta)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(config.find("\"storage\":\"file\""), std::string::npos) << config;
    EXPECT_NE(config.find("\"duplicate_window\":604800000000000"), std::string::npos) << config;
    EXPECT_NE(config.find("\"subjects\":[\"tavrix.CQWW.events\"]"), std::string::npos) << config;

    // A station that joins late gets the stream from its first event, and then what comes.
    auto mult = openLink(settingsFor(server.url(), "MULT"));
    ASSERT_TRUE(mult);
    Taken joined;
    ASSERT_TRUE(eventually([&] { return joined.take(*mult) >= 20; }));
    mult->publish("mult-1", std::string("binary\0\xff\n", 9));
    ASSERT_TRUE(eventually([&] { return joined.take(*mult) >= 21 && own.take(*run1) >= 21; }));
    std::this_thread::sleep_for(200ms);
    joined.take(*mult);
    EXPECT_EQ(joined.events.size(), 21u);
    EXPECT_TRUE(joined.inOrderFromFirst());
    EXPECT_EQ(joined.events.back().data, std::string("binary\0\xff\n", 9));
    EXPECT_EQ(own.events.back().data, joined.events.back().data);
    // Another contest is another stream.
    auto other = openLink(settingsFor(server.url(), "RUN1", "ARRL-DX"));
    ASSERT_TRUE(other);
    other->publish("other-1", "other contest");
    Taken otherTaken;
    ASSERT_TRUE(eventually([&] { return otherTaken.take(*other) >= 1; }));
    EXPECT_EQ(otherTaken.data(), std::vector<std::string>{"other contest"});
    EXPECT_TRUE(notices(*run1).empty());
}

TEST(NatsLink, AnEventPublishedTwiceUnderItsIdIsInTheStreamOnce) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    Server server(folder.path, "n1");
    ASSERT_TRUE(server.startAndWait());
    auto run1 = openLink(settingsFor(server.url(), "RUN1"));
    auto run2 = openLink(settingsFor(server.url(), "RUN2"));
    ASSERT_TRUE(run1 && run2);
    // An id that would end the header and add one of its own is sent as something else.
    const std::string headerId = "q1\r\nNats-Expected-Stream: ELSEWHERE";
    run1->publish("q1", "first");
    run1->publish("q1", "first");
    run1->publish(headerId, "second");
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 3; }));
    run2->publish("q1", "first");  // as if resent by another computer
    run2->publish(headerId, "second");
    run2->publish("q3", "third");
    ASSERT_TRUE(eventually([&] { return run2->acknowledged() == 3; }));
    auto late = openLink(settingsFor(server.url(), "LATE"));
    ASSERT_TRUE(late);
    Taken taken;
    ASSERT_TRUE(eventually([&] { return taken.take(*late) >= 3; }));
    std::this_thread::sleep_for(300ms);
    taken.take(*late);
    EXPECT_EQ(taken.data(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(NatsLink, AnEventTooLargeForTheServerHoldsUpNoneAfterIt) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    Server server(folder.path, "n1", "max_payload: 65536\n");
    ASSERT_TRUE(server.startAndWait());
    auto link = openLink(settingsFor(server.url(), "RUN1"));
    ASSERT_TRUE(link);
    link->publish("big", std::string(100000, 'x'));
    link->publish("small", "small");
    ASSERT_TRUE(eventually([&] { return link->acknowledged() == 1; }));
    std::vector<std::string> said;
    EXPECT_TRUE(saidSoFar(*link, said, "refuses an event of 100000 bytes as too large"));
    Taken taken;
    ASSERT_TRUE(eventually([&] { return taken.take(*link) >= 1; }));
    EXPECT_EQ(taken.data(), std::vector<std::string>{"small"});
}

TEST(NatsLink, TwoStationsRacingForSerialNumbersNeverGetTheSameOne) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    Server server(folder.path, "n1");
    ASSERT_TRUE(server.startAndWait());
    auto run1 = openLink(settingsFor(server.url(), "RUN1"));
    auto run2 = openLink(settingsFor(server.url(), "RUN2"));
    ASSERT_TRUE(run1 && run2);
    for (int i = 0; i < 50; ++i) {
        run1->claimSerial(0);
        run2->claimSerial(0);
    }
    std::vector<int> first, second;
    ASSERT_TRUE(eventually(
        [&] {
            for (int n : run1->takeClaims()) first.push_back(n);
            for (int n : run2->takeClaims()) second.push_back(n);
            return first.size() == 50 && second.size() == 50;
        },
        30s))
        << first.size() << " and " << second.size();
    std::set<int> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    EXPECT_EQ(all.size(), 100u);
    // The lowest free ones: none is skipped.
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 100);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
    // A claim above a number starts there, and after what was seen taken.
    run1->claimSerial(500);
    run1->claimSerial(0);
    std::vector<int> later;
    ASSERT_TRUE(eventually([&] {
        for (int n : run1->takeClaims()) later.push_back(n);
        return later.size() == 2;
    }));
    EXPECT_EQ(later, (std::vector<int>{501, 502}));
}

TEST(NatsLink, AServerKilledAndStartedAgainLosesAndRepeatsNothing) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    Server server(folder.path, "n1");
    ASSERT_TRUE(server.startAndWait());
    auto run1 = openLink(settingsFor(server.url(), "RUN1"));
    auto mult = openLink(settingsFor(server.url(), "MULT"));
    ASSERT_TRUE(run1 && mult);
    publishAll(*run1, numbered("before ", 1, 5));
    Taken taken;
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 5 && taken.take(*mult) >= 5; }));

    server.kill();
    std::vector<std::string> said1, saidMult;
    ASSERT_TRUE(eventually([&] { return saidSoFar(*run1, said1, "does not answer"); }));
    ASSERT_TRUE(eventually([&] { return saidSoFar(*mult, saidMult, "does not answer"); }));
    EXPECT_FALSE(run1->connected());
    publishAll(*run1, numbered("during ", 1, 5));
    std::this_thread::sleep_for(2500ms);  // a retry or two while the server is gone
    EXPECT_EQ(run1->acknowledged(), 5u);

    ASSERT_TRUE(server.startAndWait());
    ASSERT_TRUE(eventually([&] { return saidSoFar(*run1, said1, "is back"); }, 15s));
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 10; }));
    ASSERT_TRUE(eventually([&] { return taken.take(*mult) >= 10; }));
    run1->publish("id-during 5", "during 5");  // resent as after a lost acknowledgement
    run1->publish("id-after", "after");
    ASSERT_TRUE(eventually([&] { return taken.take(*mult) >= 11; }));
    std::this_thread::sleep_for(300ms);
    taken.take(*mult);
    auto expected = numbered("before ", 1, 5);
    for (const std::string& event : numbered("during ", 1, 5)) expected.push_back(event);
    expected.push_back("after");
    EXPECT_EQ(taken.data(), expected);
    EXPECT_TRUE(taken.inOrderFromFirst());
    // Once each: gone, back.
    saidSoFar(*run1, said1, "");
    EXPECT_EQ(said1,
              (std::vector<std::string>{"The station network " + server.url() + " does not answer",
                                        "The station network " + server.url() + " is back"}));
    ASSERT_TRUE(eventually([&] { return saidSoFar(*mult, saidMult, "is back"); }));
    EXPECT_EQ(saidMult.size(), 2u);
}

// Three servers of one cluster, routed to each other on the loopback address.
std::vector<std::unique_ptr<Server>> clusterOfThree(const std::string& folder) {
    const int routes[3] = {freePort(), freePort(), freePort()};
    std::vector<std::unique_ptr<Server>> servers;
    for (int i = 0; i < 3; ++i) {
        std::string cluster =
            "cluster { name: tavrix_test, listen: 127.0.0.1:" + std::to_string(routes[i]) +
            ", routes: [";
        for (int j = 0; j < 3; ++j)
            if (j != i) cluster += "nats-route://127.0.0.1:" + std::to_string(routes[j]) + ", ";
        cluster += "] }\n";
        servers.push_back(std::make_unique<Server>(folder, "n" + std::to_string(i + 1), cluster));
    }
    return servers;
}

bool keptOnEveryServer(const std::string& folder, const std::string& stream) {
    for (const char* server : {"n1", "n2", "n3"})
        if (!fs::exists(folder + "/" + server + "/store/jetstream/$G/streams/" + stream))
            return false;
    return true;
}

TEST(NatsLink, EventsGoOnWhenOneServerOfAThreeServerClusterIsKilled) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    auto servers = clusterOfThree(folder.path);
    for (auto& server : servers) server->start();
    std::string all;
    for (auto& server : servers) all += (all.empty() ? "" : ",") + server->url();
    auto run1 = openLink(settingsFor(all, "RUN1"));
    auto mult = openLink(settingsFor(all, "MULT"));
    ASSERT_TRUE(run1 && mult);
    publishAll(*run1, numbered("before ", 1, 3));
    // A new cluster first elects its leaders.
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 3; }, 60s)) << run1->acknowledged();
    Taken taken;
    ASSERT_TRUE(eventually([&] { return taken.take(*mult) >= 3; }, 20s));
    // The stream is kept on every server, so any one of them may go.
    for (const char* server : {"n1", "n2", "n3"})
        EXPECT_TRUE(
            fs::exists(folder.path + "/" + server + "/store/jetstream/$G/streams/TAVRIX_CQWW"))
            << server;

    servers[0]->kill();
    publishAll(*run1, numbered("after ", 1, 3));
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 6; }, 30s)) << run1->acknowledged();
    ASSERT_TRUE(eventually([&] { return taken.take(*mult) >= 6; }, 30s)) << taken.events.size();
    std::this_thread::sleep_for(300ms);
    taken.take(*mult);
    auto expected = numbered("before ", 1, 3);
    for (const std::string& event : numbered("after ", 1, 3)) expected.push_back(event);
    EXPECT_EQ(taken.data(), expected);
    EXPECT_TRUE(taken.inOrderFromFirst());
}

// The cluster lacks a server when the stream is first made: the link waits for it, with a
// notice, and the events and claims given meanwhile go out once the third is there; the
// stream is then on all three, and any one may go.
TEST(NatsLink, AClusterAServerShortWaitsForItsThirdServer) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    auto servers = clusterOfThree(folder.path);
    servers[0]->start();
    servers[1]->start();
    std::string all;
    for (auto& server : servers) all += (all.empty() ? "" : ",") + server->url();
    auto run1 = openLink(settingsFor(all, "RUN1"));
    ASSERT_TRUE(run1);
    run1->publish("q1", "first");
    run1->claimSerial(0);
    std::vector<std::string> said;
    ASSERT_TRUE(eventually([&] { return saidSoFar(*run1, said, "waits for a third server"); }, 30s));
    EXPECT_EQ(run1->acknowledged(), 0u);
    servers[2]->start();
    ASSERT_TRUE(eventually([&] { return run1->acknowledged() == 1; }, 60s));
    EXPECT_TRUE(keptOnEveryServer(folder.path, "TAVRIX_CQWW"));
    ASSERT_TRUE(eventually([&] { return keptOnEveryServer(folder.path, "KV_TAVRIX_CQWW_SERIALS"); }, 30s));
    servers[0]->kill();
    run1->publish("q2", "second");
    run1->claimSerial(0);
    auto mult = openLink(settingsFor(servers[1]->url() + "," + servers[2]->url(), "MULT"));
    ASSERT_TRUE(mult);
    Taken taken;
    ASSERT_TRUE(eventually([&] { return taken.take(*mult) >= 2; }, 30s))
        << taken.events.size() << " taken, " << run1->acknowledged() << " acknowledged";
    EXPECT_EQ(taken.data(), (std::vector<std::string>{"first", "second"}));
    std::vector<int> claims;
    ASSERT_TRUE(eventually(
        [&] {
            for (int n : run1->takeClaims()) claims.push_back(n);
            return claims.size() == 2;
        },
        30s));
    EXPECT_EQ(claims, (std::vector<int>{1, 2}));
}

TEST(NatsLink, AWrongPasswordOrTokenIsToldWithoutTheSecret) {
    NEEDS_NATS_SERVER();
    const struct {
        const char* authorization;
        const char* user;
        const char* password;
        const char* token;
        bool accepted;
    } cases[] = {
        {"authorization { user: op, password: \"right-pass\" }", "op", "wrong-pass-4711", "",
         false},
        {"authorization { user: op, password: \"right-pass\" }", "op", "right-pass", "", true},
        {"authorization { token: \"right-token\" }", "", "", "wrong-token-4711", false},
        {"authorization { token: \"right-token\" }", "", "", "right-token", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.authorization) + " with " + c.password + c.token);
        TempFolder folder;
        Server server(folder.path, "n1", std::string(c.authorization) + "\n");
        ASSERT_TRUE(server.startAndWait());
        NetworkSettings settings = settingsFor(server.url(), "RUN1");
        settings.user = c.user;
        settings.password = c.password;
        settings.token = c.token;
        auto link = openLink(settings);
        ASSERT_TRUE(link);
        link->publish("q1", "first");
        std::vector<std::string> said;
        if (c.accepted) {
            ASSERT_TRUE(eventually([&] { return link->acknowledged() == 1; }));
            EXPECT_TRUE(notices(*link).empty());
            continue;
        }
        ASSERT_TRUE(eventually([&] { return saidSoFar(*link, said, "refuses the login"); }));
        std::this_thread::sleep_for(2500ms);  // tried again: told once
        saidSoFar(*link, said, "");
        EXPECT_EQ(said, std::vector<std::string>{"The station network " + server.url() +
                                                 " refuses the login"});
        EXPECT_FALSE(link->connected());
        EXPECT_EQ(link->acknowledged(), 0u);
    }
}

TEST(NatsLink, AServerWithoutJetStreamIsToldAndNothingIsTakenAsSent) {
    NEEDS_NATS_SERVER();
    TempFolder folder;
    Server server(folder.path, "n1", {}, false);
    ASSERT_TRUE(server.startAndWait());
    auto link = openLink(settingsFor(server.url(), "RUN1"));
    ASSERT_TRUE(link);
    link->publish("q1", "first");
    link->claimSerial(0);
    std::vector<std::string> said;
    ASSERT_TRUE(eventually([&] { return saidSoFar(*link, said, "is JetStream on"); }, 30s));
    EXPECT_FALSE(link->connected());
    EXPECT_EQ(link->acknowledged(), 0u);
    EXPECT_TRUE(link->takeClaims().empty());
    EXPECT_EQ(said.size(), 1u);
}

// The server's certificate is signed by a certificate authority the test makes; the link
// trusts that one only.
TEST(NatsLink, ConnectsOverTlsToAServerOfItsCertificateAuthority) {
    NEEDS_NATS_SERVER();
    if (findProgram("openssl").empty()) GTEST_SKIP() << "openssl is not installed";
    TempFolder folder;
    const std::string d = folder.path;
    const std::string make =
        "cd " + d +
        " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=tavrix-test-ca"
        " -keyout ca.key -out ca.pem && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1"
        " -keyout server.key -out server.csr && printf "
        "'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > san.ext"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
        " -extfile san.ext -out server.pem && openssl req -x509 -newkey rsa:2048 -nodes -days 2"
        " -subj /CN=another-ca -keyout other.key -out other.pem";
    ASSERT_EQ(std::system(("(" + make + ") >/dev/null 2>&1").c_str()), 0);
    Server server(
        d, "n1",
        "tls { cert_file: \"" + d + "/server.pem\", key_file: \"" + d + "/server.key\" }\n");
    ASSERT_TRUE(server.startAndWait());
    NetworkSettings settings = settingsFor(server.url("nats+tls"), "RUN1");
    settings.caFile = d + "/ca.pem";
    auto link = openLink(settings);
    ASSERT_TRUE(link);
    link->publish("q1", "over tls");
    ASSERT_TRUE(eventually([&] { return link->acknowledged() == 1; }));

    settings.caFile = d + "/other.pem";
    auto untrusting = openLink(settings);
    ASSERT_TRUE(untrusting);
    std::vector<std::string> said;
    ASSERT_TRUE(
        eventually([&] { return saidSoFar(*untrusting, said, "fails the TLS handshake"); }));
    EXPECT_FALSE(untrusting->connected());
    EXPECT_EQ(untrusting->acknowledged(), 0u);

    settings.caFile = d + "/missing.pem";
    std::string error;
    EXPECT_EQ(NatsLink::open(settings, error), nullptr);
    EXPECT_NE(error.find("missing.pem cannot be read"), std::string::npos) << error;
}

// A server that takes the connection and never says a word holds up neither the link's
// open nor its end for long.
TEST(NatsLink, ASilentServerHoldsUpNeitherOpenNorEnd) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "nats://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    std::string error;
    auto link = NatsLink::open(settingsFor(url, "RUN1"), error);
    if (error.find("needs libnats") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_TRUE(link) << error;
    link->publish("q1", "waits");
    std::this_thread::sleep_for(300ms);  // the thread is inside the connect now
    EXPECT_FALSE(link->connected());
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread([ended, l = link.release()] {
        delete l;
        *ended = true;
    }).detach();
    EXPECT_TRUE(eventually([&] { return ended->load(); }, 10s));
    ::close(fd);
}

}  // namespace
}  // namespace platform
