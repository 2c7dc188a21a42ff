#pragma once
// The spots the cluster node gave, its recent lines for the cluster window, and what the
// band map last showed; the cluster room changes them.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace tavrix {

// One station spotted: the callsign, the frequency, CW or phone, and when it came (in
// minutes of the platform clock counted from a fixed day, so that midnight is no edge).
struct Spot {
    std::string call;
    long hz = 0;
    bool cw = true;
    bool skimmer = false;  // a CW skimmer's spot ("-#" spotter)
    std::string spotter;
    std::string comment;
    long arrivedMinute = 0;
};

// The spots kept for the band map: one per callsign within 1 kHz, at most `capacity`, the
// oldest going first when full; each change steps the revision.
class SpotTable {
  public:
    static constexpr size_t capacity = 500;
    static constexpr long sameSpotHz = 1000;

    // The spot in place of one of the same callsign within 1 kHz, else added.
    void add(Spot spot);
    // Spots older than `minutes` at `nowMinute` go.
    void ageOut(long nowMinute, int minutes);
    const std::vector<Spot>& spots() const { return spots_; }  // oldest first
    long revision() const { return revision_; }

  private:
    std::vector<Spot> spots_;
    long revision_ = 0;
};

// The node's last lines, as the cluster window shows them.
class NodeLines {
  public:
    static constexpr size_t capacity = 100;
    void add(std::string line);
    const std::deque<std::string>& lines() const { return lines_; }
    size_t added() const { return added_; }  // every line ever added, to see new ones

  private:
    std::deque<std::string> lines_;
    size_t added_ = 0;
};

// What the band map last drew, so that the idle loop draws it again only on a change; and
// where Ctrl+G went last.
struct BandMapView {
    bool shown = false;
    bool onSide = false;  // drawn on the panel beside the screen, not in the check area
    long revision = -1;
    int band = 0;
    int mode = 0;
    long markHz = -1;
    long grabbedHz = -1;  // the spot Ctrl+G went to last; -1: none
    std::string grabbedCall;
    long fromHz = -1;     // the radio's frequency before it went there
    int direction = +1;   // the way it moved last: +1 up, -1 down
};

struct Spotting {
    SpotTable table;
    NodeLines nodeLines;
    BandMapView view;
};

}  // namespace tavrix
