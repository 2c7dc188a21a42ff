#pragma once
// The DX cluster node on the operating screen: its spots on the band map in the check
// area, Ctrl+G to go to a spot, Alt+G for its lines and a command, Alt+P to spot a station.
// Without a node in the settings nothing of this shows and the keys only say so.
#include <optional>
#include <string>

#include "logger/screen/regions.h"
#include "platform/text_screen.h"

namespace tavrix {

// Opens the node the settings name (the login: the own callsign unless one is set); a node
// that cannot be reached is a notice. WRITELOG asks for none.
void connectCluster();
// In the waits for a key: the node's new lines read into the spots and the node's lines,
// its notice shown, old spots gone; true when the spots changed.
bool followCluster();

// The band map of the entry line's band and mode drawn into `area` of `screen`: the spots
// sorted by frequency, the radio's frequency (else the band's start in the mode) as a
// marked line between them, each callsign in the check area's colours (worked on this band
// and mode: the worked colour), "M" after a new multiplier, "H" after the home area.
void drawBandMap(platform::TextScreen& screen, Region area);
// The band map in the check area while no callsign is typed and no help shown: drawn when
// `always`, else only when something it shows changed. Nothing without a node.
void keepBandMap(bool always);

// Ctrl+G: the spot of the band map nearest the radio's frequency, or, pressed again, the
// next one the way it moved last; the radio is tuned there. None without a node or spots.
struct GrabbedSpot {
    std::string call;
    long hz = 0;
    bool cw = true;
};
std::optional<GrabbedSpot> grabSpot();
// Alt+P: the callsign (else the last contact's) spotted to the node on the radio's
// frequency; refused on the status strip without a radio or a callsign.
void spotStation(const std::string& typedCall);
// Alt+G: the node's last lines over the recent contacts, and a command line sent with
// Enter; Esc closes it and puts back what it covered.
void clusterWindow();
// Told on the status strip when a key needs a node and none is set.
void noClusterRefusal();

}  // namespace tavrix
