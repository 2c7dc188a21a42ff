#include "logger/state/spotting.h"

#include <algorithm>
#include <cstdlib>

namespace tavrix {

void SpotTable::add(Spot spot) {
    ++revision_;
    const auto same = std::find_if(spots_.begin(), spots_.end(), [&](const Spot& s) {
        return s.call == spot.call && std::labs(s.hz - spot.hz) <= sameSpotHz;
    });
    if (same != spots_.end()) spots_.erase(same);
    if (spots_.size() >= capacity) spots_.erase(spots_.begin());
    spots_.push_back(std::move(spot));
}

void SpotTable::ageOut(long nowMinute, int minutes) {
    const auto old = [&](const Spot& s) { return nowMinute - s.arrivedMinute >= minutes; };
    const auto gone = std::remove_if(spots_.begin(), spots_.end(), old);
    if (gone == spots_.end()) return;
    spots_.erase(gone, spots_.end());
    ++revision_;
}

void NodeLines::add(std::string line) {
    if (lines_.size() >= capacity) lines_.pop_front();
    lines_.push_back(std::move(line));
    ++added_;
}

}  // namespace tavrix
