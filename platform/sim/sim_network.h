#pragma once
// The station network in memory: one stream that several computers share (events in their
// order, one per id, and create-only serial entries), and each computer's connection to it
// on a clock of its own, which a test can cut off and bring back at virtual times and
// through which it can publish as another station.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/network.h"

namespace platform {

class SimBackend;

class SimStream {
  public:
    struct Stored {
        std::string id, data;
    };
    // Keeps the event unless one of its id is there; true when it was new.
    bool append(const std::string& id, const std::string& data);
    const std::vector<Stored>& events() const { return events_; }
    // The create-only entry of a serial number: true when no one had it.
    bool claim(int number) { return claimed_.insert(number).second; }
    // The lowest number above `above` that no one has claimed, claimed.
    int claimAbove(int above);
    const std::set<int>& claimed() const { return claimed_; }

  private:
    std::vector<Stored> events_;
    std::set<std::string> ids_;
    std::set<int> claimed_;
};

class SimNetwork : public Network {
  public:
    // A connection on the sim backend's virtual clock, or on any clock in milliseconds.
    SimNetwork(const SimBackend& sim, SimStream& stream);
    SimNetwork(std::function<long()> nowMs, SimStream& stream);

    // The connection is gone from `fromMs` until `untilMs`: nothing goes out or comes in.
    SimNetwork& goneBetween(long fromMs, long untilMs);
    // At once, until bringBack(): for a test without a clock.
    void cut() { cutOff_ = true; }
    void bringBack() { cutOff_ = false; }
    // Another station's computer publishes the event into the stream at the virtual time.
    SimNetwork& publishAt(long ms, std::string id, std::string data);
    // Another station's computer claims the serial number at the virtual time.
    SimNetwork& claimAt(long ms, int number);

    // The settings the program opened the network with.
    const NetworkSettings& settings() const { return settings_; }
    void opened(const NetworkSettings& settings) { settings_ = settings; }
    // What this connection published, acknowledged or not, in order.
    const std::vector<SimStream::Stored>& published() const { return published_; }

    bool connected() const override;
    void publish(const std::string& id, const std::string& data) override;
    uint64_t acknowledged() const override;
    std::vector<NetworkEvent> takeEvents() override;
    void claimSerial(int above) override;
    std::vector<int> takeClaims() override;
    std::string takeNotice() override;

  private:
    bool gone(long ms) const;
    // Everything due by now: other stations' entries, then this connection's own traffic.
    void settle() const;

    std::function<long()> nowMs_;
    SimStream& stream_;
    std::vector<std::pair<long, long>> gones_;
    bool cutOff_ = false;
    struct Scripted {
        std::string id, data;
        int claim = 0;  // a serial entry instead of an event
    };
    mutable std::multimap<long, Scripted> scripted_;
    NetworkSettings settings_;
    std::vector<SimStream::Stored> published_;
    mutable size_t sent_ = 0;       // of published_, in the stream
    mutable size_t delivered_ = 0;  // of the stream's events, handed over
    mutable std::vector<int> asked_;  // claims not yet answered: the number asked above
    mutable std::vector<int> answered_;
    bool toldGone_ = false;
};

}  // namespace platform
