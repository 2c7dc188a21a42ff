// The cluster link against a scripted node (tests/tools/cluster_node.py) on the loopback
// address; skipped where python3 is not installed.
#include "platform/terminal/cluster_link.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/eventually.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

const std::string toolsDir = std::string(TAVRIX_SOURCE_DIR) + "/tests/tools";

using test::eventually;

// The scripted node as a child process, listening on a port of its own choice.
class Node {
  public:
    explicit Node(const std::string& script, bool ipv6 = false, const std::string& prompt = "login: ",
                  int promptDelayMs = 0) {
        char recordName[] = "/tmp/cluster_node_record_XXXXXX";
        const int recordFd = ::mkstemp(recordName);
        if (recordFd >= 0) ::close(recordFd);
        record_ = recordName;
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            const std::string scriptPath = toolsDir + "/cluster_script/" + script;
            const std::string nodePath = toolsDir + "/cluster_node.py";
            std::vector<const char*> args = {"python3", nodePath.c_str(), "--script",
                                             scriptPath.c_str(), "--record", record_.c_str()};
            if (ipv6) args.push_back("--ipv6");
            args.push_back("--prompt");
            args.push_back(prompt.c_str());
            const std::string delay = std::to_string(promptDelayMs);
            args.push_back("--prompt-delay");
            args.push_back(delay.c_str());
            args.push_back(nullptr);
            ::execvp("python3", const_cast<char* const*>(args.data()));
            ::_exit(127);
        }
        ::close(out[1]);
        // The node's first line: "PORT n"; nothing when python3 cannot run.
        std::string first;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (first.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd fd{out[0], POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0) continue;
            char buffer[64];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            first.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        if (first.rfind("PORT ", 0) == 0) port_ = std::stoi(first.substr(5));
    }
    ~Node() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::remove(record_.c_str());
    }
    bool running() const { return port_ > 0; }
    std::string address(bool ipv6 = false) const {
        return (ipv6 ? "[::1]:" : "127.0.0.1:") + std::to_string(port_);
    }
    // The lines the node received, telnet answers ("telnet WONT 24") left out or only them.
    std::vector<std::string> received(bool telnetAnswers = false) const {
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            if ((line.rfind("telnet ", 0) == 0) == telnetAnswers) lines.push_back(line);
        return lines;
    }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string record_;
};

#define START_NODE(node, ...)                                        \
    Node node(__VA_ARGS__);                                          \
    if (!node.running()) GTEST_SKIP() << "python3 cannot run the node"

ClusterSettings settingsFor(const std::string& address) {
    return {address, "K1TST", {"set/dx/filter", "sh/dx 5"}};
}

std::unique_ptr<ClusterLink> openLink(const ClusterSettings& settings) {
    std::string error;
    auto link = ClusterLink::open(settings, error);
    EXPECT_NE(link, nullptr) << error;
    return link;
}

// Takes the link's lines until one is `last`, or ten seconds have passed.
std::vector<std::string> linesUntil(ClusterLink& link, const std::string& last) {
    std::vector<std::string> lines;
    eventually([&] {
        for (std::string& line : link.takeLines()) lines.push_back(std::move(line));
        return std::find(lines.begin(), lines.end(), last) != lines.end();
    });
    return lines;
}

TEST(ClusterLink, AnAddressThatIsNotHostAndPortIsRefusedWithAReason) {
    for (const char* address : {"", "dxc.example.org", ":7300", "dxc.example.org:", "host:abc",
                                "host:0", "host:70000", "::1:7300", "[::1]", "two words:7300"}) {
        std::string error;
        EXPECT_EQ(ClusterLink::open({address, "K1TST", {}}, error), nullptr) << address;
        EXPECT_NE(error.find("is not HOST:PORT"), std::string::npos) << address;
    }
    struct Case {
        const char* address;
        const char* host;
        const char* port;
    };
    for (const Case& c : {Case{"dxc.example.org:7300", "dxc.example.org", "7300"},
                          Case{"127.0.0.1:23", "127.0.0.1", "23"}, Case{"[::1]:8000", "::1", "8000"}}) {
        std::string host, port;
        EXPECT_TRUE(splitClusterAddress(c.address, host, port)) << c.address;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(ClusterLink, KnowsTheLoginPromptsInAnyCase) {
    struct Case {
        const char* text;
        bool prompt;
    };
    for (const Case& c : {Case{"login: ", true}, Case{"LOGIN:", true}, Case{"Please enter your call: ", true},
                          Case{"Your callsign:\t", true}, Case{"call:", true}, Case{"Call:  ", true},
                          Case{"", false}, Case{"login", false}, Case{"login: K1TST", false},
                          Case{"Hello K1TST, this is the test node", false},
                          Case{"DX de K1ABC:     14025.0  W1AW         call: later        1200Z", false}}) {
        EXPECT_EQ(isClusterLoginPrompt(c.text), c.prompt) << '"' << c.text << '"';
    }
}

TEST(ClusterLink, LogsInSendsTheCommandsInOrderAndWhatTheProgramSends) {
    // IPv4 with the usual prompt, IPv6 with another.
    for (const bool ipv6 : {false, true}) {
        START_NODE(node, "spots.txt", ipv6, ipv6 ? "Please enter your call: " : "login: ");
        auto link = openLink(settingsFor(node.address(ipv6)));
        ASSERT_TRUE(eventually([&] { return node.received().size() >= 3; })) << "IPv6 " << ipv6;
        EXPECT_EQ(node.received(), (std::vector<std::string>{"K1TST", "set/dx/filter", "sh/dx 5"}));
        ASSERT_TRUE(link->connected());
        link->send("DX 14025.0 K1ABC tnx");
        ASSERT_TRUE(eventually([&] { return node.received().size() >= 4; }));
        EXPECT_EQ(node.received().back(), "DX 14025.0 K1ABC tnx");
        // The node's options are refused, each once.
        EXPECT_TRUE(eventually([&] { return node.received(true).size() >= 3; }));
        EXPECT_EQ(node.received(true),
                  (std::vector<std::string>{"telnet DONT 1", "telnet DONT 3", "telnet WONT 24"}));
        EXPECT_EQ(link->takeNotice(), "");
    }
}

TEST(ClusterLink, LinesSentBeforeTheLoginWaitForItAndTheCommands) {
    START_NODE(node, "spots.txt", false, "login: ", 300);
    auto link = openLink(settingsFor(node.address()));
    ASSERT_TRUE(eventually([&] { return link->connected(); }));
    link->send("sh/wwv");
    ASSERT_TRUE(eventually([&] { return node.received().size() >= 4; }));
    EXPECT_EQ(node.received(), (std::vector<std::string>{"K1TST", "set/dx/filter", "sh/dx 5", "sh/wwv"}));
}

TEST(ClusterLink, DeliversTheLinesInOrderWithoutTelnetOptionsBellsOrControlBytes) {
    START_NODE(node, "spots.txt");
    auto link = openLink(settingsFor(node.address()));
    const std::vector<std::string> expected = {
        "login: ",
        "Hello K1TST, this is the test node",
        "",
        "DX de OH2BH-#:     14025.0  K1ABC        CW 23 dB 28 WPM CQ             1200Z",
        "DX de DL1ABC:     3525.5  OH2BH        599                            1201Z",
        "WWV de K7XYZ <18>:   SFI=165, A=8, K=2, No Storms -> No Storms",
        "To ALL de ES1AA: test",
        "DX de G4ABC:      7005.0\tJA1XYZ       up 2                           1202Z",
        "DX de VK2AB:     21025.0  ZL1AA        loud",
        "DX de JA1XYZ:     28025.0  VK2AB        cq",
        "IAC doubled: \xff end",
        "colour [31mred[0m and a  null",
        "end of spots",
    };
    EXPECT_EQ(linesUntil(*link, "end of spots"), expected);
}

TEST(ClusterLink, CutsALongLineAtTheLimitAndTakesBinaryBytes) {
    START_NODE(node, "long_lines.txt");
    auto link = openLink(settingsFor(node.address()));
    const auto lines = linesUntil(*link, "after the binary bytes");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "after the binary bytes");
    auto before = std::find(lines.begin(), lines.end(), "before the long line");
    ASSERT_NE(before, lines.end());
    ASSERT_LT(before + 2, lines.end());
    EXPECT_EQ(before[1], std::string(ClusterLink::lineLimit, 'y'));
    EXPECT_EQ(before[2], "after the long line");
    EXPECT_EQ(link->cutLines(), 1);
    for (const std::string& line : lines)
        for (const char c : line)
            EXPECT_TRUE(c == '\t' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
}

TEST(ClusterLink, AFloodKeepsOnlyTheNewestLines) {
    START_NODE(node, "flood.txt");
    auto link = openLink(settingsFor(node.address()));
    // The prompt, the greeting and 5000 lines, nothing taken meanwhile.
    const long total = 5002;
    const long dropped = total - static_cast<long>(ClusterLink::queueLimit);
    ASSERT_TRUE(eventually([&] { return link->droppedLines() >= dropped; }));
    const auto lines = link->takeLines();
    EXPECT_EQ(link->droppedLines(), dropped);
    ASSERT_EQ(lines.size(), ClusterLink::queueLimit);
    EXPECT_EQ(lines.front(), "DX de FL00D-1: 14000.0 FL00D " + std::to_string(dropped - 1));
    EXPECT_EQ(lines.back(), "DX de FL00D-1: 14000.0 FL00D 5000");
}

TEST(ClusterLink, ANodeThatGoesIsToldOnceAndConnectedToAgain) {
    START_NODE(node, "return.txt");
    auto link = openLink(settingsFor(node.address()));
    std::vector<std::string> lines = linesUntil(*link, "second visit");
    std::vector<std::string> notices;
    eventually([&] {
        for (std::string n = link->takeNotice(); !n.empty(); n = link->takeNotice()) notices.push_back(n);
        return notices.size() >= 2;
    }, 2s);
    EXPECT_EQ(notices, (std::vector<std::string>{"The cluster node " + node.address() + " does not answer",
                                                 "The cluster node " + node.address() + " is back"}));
    // The half line at the end of the first visit is dropped.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("half a line") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "first visit"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Hello K1TST, this is the test node"), 2);
    // Logged in again, the commands sent again.
    EXPECT_TRUE(eventually([&] { return node.received().size() >= 6; }));
    EXPECT_EQ(node.received(), (std::vector<std::string>{"K1TST", "set/dx/filter", "sh/dx 5", "K1TST",
                                                         "set/dx/filter", "sh/dx 5"}));
    ASSERT_TRUE(eventually([&] { return link->connected(); }));
    link->send("sh/wwv");
    EXPECT_TRUE(eventually([&] { return node.received().size() >= 7; }));
    EXPECT_EQ(node.received().back(), "sh/wwv");
}

// A port nothing listens on: one the system gave and that is closed again.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(ClusterLink, ANodeThatCannotBeReachedIsToldOnceAndHoldsNothingUp) {
    for (const std::string& address :
         {"127.0.0.1:" + std::to_string(closedPort()), std::string("no-such-node.invalid:7300")}) {
        auto link = openLink(settingsFor(address));
        std::string notice;
        EXPECT_TRUE(eventually([&] { return !(notice = link->takeNotice()).empty(); })) << address;
        EXPECT_EQ(notice, "The cluster node " + address + " does not answer");
        EXPECT_FALSE(link->connected());
        link->send("sh/dx");  // dropped, not kept for later
        EXPECT_TRUE(link->takeLines().empty());
        // Tried again after a second: not said again.
        std::this_thread::sleep_for(1200ms);
        EXPECT_EQ(link->takeNotice(), "") << address;
    }
}

TEST(ClusterLink, EndsWhileAConnectIsStillUnanswered) {
    // An address no packet comes back from: the connect waits for its time limit.
    auto link = openLink(settingsFor("10.255.255.1:7300"));
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    link.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace platform
