#pragma once
// The cluster node on the virtual clock: its lines at virtual times, spells in which it is
// gone, and a record of what the program sent it.
#include <map>
#include <string>
#include <vector>

#include "platform/cluster.h"

namespace platform {

class SimBackend;

class SimCluster : public Cluster {
  public:
    struct Sent {
        long timeMs;
        std::string line;
    };

    explicit SimCluster(const SimBackend& sim) : sim_(sim) {}

    // The node sends the line at the virtual time.
    SimCluster& lineAt(long ms, std::string line);
    // The node is gone from `fromMs` until `untilMs`: nothing is received or sent then.
    SimCluster& goneBetween(long fromMs, long untilMs);

    const std::vector<Sent>& sent() const { return sent_; }
    // The settings the program opened the node with.
    const ClusterSettings& settings() const { return settings_; }
    void opened(const ClusterSettings& settings) { settings_ = settings; }

    std::vector<std::string> takeLines() override;
    void send(const std::string& line) override;
    bool connected() const override;
    std::string takeNotice() override;

  private:
    bool gone(long ms) const;

    const SimBackend& sim_;
    std::multimap<long, std::string> lines_;  // by virtual time, not yet taken
    std::vector<std::pair<long, long>> gones_;
    std::vector<Sent> sent_;
    ClusterSettings settings_;
    bool toldGone_ = false;
};

}  // namespace platform
