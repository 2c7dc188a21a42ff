#pragma once
// The DX cluster node over plain TCP (telnet), off the key path: a thread of its own
// resolves and connects, answers the login prompt with the callsign, sends the station's
// commands, strips telnet options and control bytes from what the node sends, and keeps
// its lines for the program to take. A node that goes away is connected to again, waiting
// 1 s, 2 s, 4 s ... up to a minute between tries. Nothing the node sends can hold up the
// program or grow its memory without end.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/cluster.h"
#include "platform/terminal/news.h"

namespace platform {

class ClusterLink : public Cluster {
  public:
    static constexpr size_t lineLimit = 4096;   // a longer line is cut here
    static constexpr size_t queueLimit = 2000;  // lines kept for the program; the oldest go

    // Null, with the reason, when the address is not HOST:PORT ("[::1]:7300" for IPv6).
    // `news` is told of every line and notice.
    static std::unique_ptr<ClusterLink> open(const ClusterSettings& settings, std::string& error,
                                             std::shared_ptr<const News> news = nullptr);
    // Tells the thread to stop and waits a moment for it; a thread held up by the resolver
    // is left to end with the program, never waited for.
    ~ClusterLink() override;
    ClusterLink(const ClusterLink&) = delete;
    ClusterLink& operator=(const ClusterLink&) = delete;

    std::vector<std::string> takeLines() override;
    // Dropped while not connected; a line sent while connected but not yet logged in waits
    // until the callsign and the commands have gone.
    void send(const std::string& line) override;
    bool connected() const override;
    std::string takeNotice() override;

    // Lines lost because the program did not take them before the queue was full.
    long droppedLines() const;
    // Lines cut at lineLimit.
    long cutLines() const;

    struct Shared;  // what the thread and the program share; the thread holds it too

  private:
    explicit ClusterLink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

// Whether the text (a line, or a line so far) asks for the callsign: it ends, in any case,
// in "login:", "callsign:" or "call:" ("Please enter your call:"), blanks after it allowed.
bool isClusterLoginPrompt(const std::string& text);

// The host and port of "HOST:PORT" or "[HOST]:PORT"; false when the text is not one.
bool splitClusterAddress(const std::string& address, std::string& host, std::string& port);

}  // namespace platform
