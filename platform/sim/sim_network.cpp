#include "platform/sim/sim_network.h"

#include "platform/sim/sim_backend.h"

namespace platform {

bool SimStream::append(const std::string& id, const std::string& data) {
    if (!ids_.insert(id).second) return false;
    events_.push_back({id, data});
    return true;
}

int SimStream::claimAbove(int above) {
    int n = above + 1;
    while (!claim(n)) ++n;
    return n;
}

SimNetwork::SimNetwork(const SimBackend& sim, SimStream& stream)
    : SimNetwork([&sim] { return sim.now(); }, stream) {}

SimNetwork::SimNetwork(std::function<long()> nowMs, SimStream& stream) : nowMs_(std::move(nowMs)), stream_(stream) {}

SimNetwork& SimNetwork::goneBetween(long fromMs, long untilMs) {
    gones_.emplace_back(fromMs, untilMs);
    return *this;
}

SimNetwork& SimNetwork::publishAt(long ms, std::string id, std::string data) {
    scripted_.emplace(ms, Scripted{std::move(id), std::move(data), 0});
    return *this;
}

SimNetwork& SimNetwork::claimAt(long ms, int number) {
    scripted_.emplace(ms, Scripted{{}, {}, number});
    return *this;
}

bool SimNetwork::gone(long ms) const {
    if (cutOff_) return true;
    for (const auto& [from, until] : gones_)
        if (ms >= from && ms < until) return true;
    return false;
}

void SimNetwork::settle() const {
    const long now = nowMs_();
    while (!scripted_.empty() && scripted_.begin()->first <= now) {
        const Scripted& s = scripted_.begin()->second;
        if (s.claim > 0)
            stream_.claim(s.claim);
        else
            stream_.append(s.id, s.data);
        scripted_.erase(scripted_.begin());
    }
    if (gone(now)) return;
    for (; sent_ < published_.size(); ++sent_) stream_.append(published_[sent_].id, published_[sent_].data);
    for (int above : asked_) answered_.push_back(stream_.claimAbove(above));
    asked_.clear();
}

bool SimNetwork::connected() const { return !gone(nowMs_()); }

void SimNetwork::publish(const std::string& id, const std::string& data) {
    published_.push_back({id, data});
    settle();
}

uint64_t SimNetwork::acknowledged() const {
    settle();
    return sent_;
}

std::vector<NetworkEvent> SimNetwork::takeEvents() {
    settle();
    std::vector<NetworkEvent> taken;
    if (gone(nowMs_())) return taken;
    for (; delivered_ < stream_.events().size(); ++delivered_)
        taken.push_back({delivered_ + 1, stream_.events()[delivered_].data});
    return taken;
}

void SimNetwork::claimSerial(int above) {
    asked_.push_back(above);
    settle();
}

std::vector<int> SimNetwork::takeClaims() {
    settle();
    return std::exchange(answered_, {});
}

std::string SimNetwork::takeNotice() {
    const bool isGone = gone(nowMs_());
    if (isGone == toldGone_) return {};
    toldGone_ = isGone;
    return isGone ? "The station network " + settings_.servers + " does not answer"
                  : "The station network " + settings_.servers + " is back";
}

}  // namespace platform
