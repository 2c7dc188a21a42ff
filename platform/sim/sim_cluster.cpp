#include "platform/sim/sim_cluster.h"

#include "platform/sim/sim_backend.h"

namespace platform {

SimCluster& SimCluster::lineAt(long ms, std::string line) {
    lines_.emplace(ms, std::move(line));
    return *this;
}

SimCluster& SimCluster::goneBetween(long fromMs, long untilMs) {
    gones_.emplace_back(fromMs, untilMs);
    return *this;
}

bool SimCluster::gone(long ms) const {
    for (const auto& [from, until] : gones_)
        if (ms >= from && ms < until) return true;
    return false;
}

std::vector<std::string> SimCluster::takeLines() {
    std::vector<std::string> taken;
    const long now = sim_.now();
    if (gone(now)) return taken;
    while (!lines_.empty() && lines_.begin()->first <= now) {
        // Lines sent while the node was gone never arrive.
        if (!gone(lines_.begin()->first)) taken.push_back(lines_.begin()->second);
        lines_.erase(lines_.begin());
    }
    return taken;
}

void SimCluster::send(const std::string& line) {
    if (!gone(sim_.now())) sent_.push_back({sim_.now(), line});
}

bool SimCluster::connected() const { return !gone(sim_.now()); }

std::string SimCluster::takeNotice() {
    const bool isGone = gone(sim_.now());
    if (isGone == toldGone_) return {};
    toldGone_ = isGone;
    return isGone ? "The cluster node " + settings_.address + " does not answer"
                  : "The cluster node " + settings_.address + " is back";
}

}  // namespace platform
