#pragma once
// The station network over NATS JetStream, off the key path. A thread of its own connects
// (again every 2 s while no server answers), makes the contest's stream and serial bucket
// when they are missing, publishes the queued events one after another under their ids
// (the stream keeps one event per id, so an event resent after a reconnect is not doubled),
// reads the stream from its first event with an ordered consumer and, after a reconnect,
// from the one after the last it handed over, and claims serial numbers with create-only
// entries of a key-value bucket. libnats is loaded by the first open, not at the start.
#include <memory>
#include <string>
#include <vector>

#include "platform/network.h"
#include "platform/terminal/news.h"

namespace platform {

class NatsLink : public Network {
  public:
    // Null, with the reason, when the settings cannot be used (a contest or station name that
    // is not [A-Za-z0-9_-] of 1 to 32, an address that is not nats://, tls:// or
    // nats+tls://, an unreadable certificate authority) or libnats is not installed. The
    // reason never holds the password or the token.
    // `news` is told of every event, claim and notice that comes in.
    static std::unique_ptr<NatsLink> open(const NetworkSettings& settings, std::string& error,
                                          std::shared_ptr<const News> news = nullptr);
    // Closes the connection and waits a moment for the thread; a thread held up in a
    // connect to a server that does not answer is left to end with the program.
    ~NatsLink() override;
    NatsLink(const NatsLink&) = delete;
    NatsLink& operator=(const NatsLink&) = delete;

    bool connected() const override;
    void publish(const std::string& id, const std::string& data) override;
    uint64_t acknowledged() const override;
    std::vector<NetworkEvent> takeEvents() override;
    void claimSerial(int above) override;
    std::vector<int> takeClaims() override;
    std::string takeNotice() override;

    struct Shared;  // what the thread and the program share; the thread holds it too

  private:
    explicit NatsLink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
