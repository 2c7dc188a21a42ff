// The rigctld protocol client against a stand-in server that answers each request with
// scripted lines: readings, error answers, late and missing answers.
#include "platform/terminal/rigctld_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// Answers each request line with what `answer` gives for it (empty: no answer at all), on
// a loopback port of its own; one connection.
class StandIn {
  public:
    explicit StandIn(std::function<std::string(const std::string&)> answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~StandIn() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
        thread_.join();
        if (connection_ >= 0) ::close(connection_);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    void serve() {
        connection_ = ::accept(listener_, nullptr, nullptr);
        if (connection_ < 0) return;
        std::string pending;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(connection_, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string reply = answer_(pending.substr(0, end));
                pending.erase(0, end + 1);
                if (!reply.empty()) [[maybe_unused]] ssize_t w = ::write(connection_, reply.data(), reply.size());
            }
        }
    }
    std::function<std::string(const std::string&)> answer_;
    int listener_ = -1, connection_ = -1, port_ = 0;
    std::thread thread_;
};

TEST(RigctldClient, ReadsTheRadioAndRecoversFromErrorAnswers) {
    int frequencyAsked = 0;
    StandIn rigctld([&](const std::string& request) -> std::string {
        if (request == "\\chk_vfo") return "0\n";
        if (request == "f") return ++frequencyAsked == 2 ? "RPRT -11\n" : "7025000\n";
        if (request == "m") return frequencyAsked == 3 ? "CW\n500\n" : "USB\n2400\n";
        if (request == "F 14025000" || request == "L KEYSPD 22") return "RPRT 0\n";
        return "RPRT -1\n";
    });
    platform::RigctldClient client(rigctld.address());
    ASSERT_TRUE(client.open());
    double hz = 0;
    bool cw = true;
    ASSERT_TRUE(client.read(hz, cw));
    EXPECT_EQ(hz, 7025000);
    EXPECT_FALSE(cw);
    EXPECT_FALSE(client.read(hz, cw));  // the frequency refused: no reading, and no answer left over
    ASSERT_TRUE(client.read(hz, cw));
    EXPECT_TRUE(cw);
    EXPECT_TRUE(client.tune(14025000));
    EXPECT_TRUE(client.setKeySpeed(22));
    EXPECT_FALSE(client.setPtt(true));  // refused by the radio
}

TEST(RigctldClient, ARadioThatDoesNotAnswerIsGoneWithinItsTimeout) {
    StandIn silent([](const std::string& request) -> std::string {
        return request == "\\chk_vfo" ? "0\n" : "";
    });
    platform::RigctldClient client(silent.address());
    ASSERT_TRUE(client.open());
    const auto start = std::chrono::steady_clock::now();
    double hz = 0;
    bool cw = false;
    EXPECT_FALSE(client.read(hz, cw));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // never held for good

    platform::RigctldClient nobody("127.0.0.1:1");
    EXPECT_FALSE(nobody.open());
}

TEST(RigctldClient, CommandsNameTheVfoWhenRigctldAsksForIt) {
    StandIn rigctld([](const std::string& request) -> std::string {
        if (request == "\\chk_vfo") return "1\n";
        if (request == "f currVFO") return "3525000\n";
        if (request == "m currVFO") return "CWR\n500\n";
        return "RPRT -1\n";
    });
    platform::RigctldClient client(rigctld.address());
    ASSERT_TRUE(client.open());
    double hz = 0;
    bool cw = false;
    ASSERT_TRUE(client.read(hz, cw));
    EXPECT_EQ(hz, 3525000);
    EXPECT_TRUE(cw);
}

}  // namespace
