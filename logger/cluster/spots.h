#pragma once
// The cluster node's lines read: a spot ("DX de SPOTTER: FREQ CALL comment HHMMZ"), an
// announcement (WWV and WCY reports, "To ALL de X: ..."), or any other line. Any bytes of
// any length are read without harm: what is no spot stays a line of text.
#include <string>
#include <string_view>

#include "logger/state/spotting.h"

namespace tavrix {

struct ClusterLine {
    enum class Kind { Spot, Announcement, Plain };
    Kind kind = Kind::Plain;
    Spot spot;         // a spot's fields; its arrival is the caller's to set
    std::string text;  // the line as the cluster window shows it: printable ASCII only
};

// The longest callsign a spot may carry: the callsign field's. A longer one makes the line
// no spot.
constexpr size_t spotCallLength = 12;

// Reads one line of the node. A spot's mode: CW for a skimmer's spot or a comment with the
// word CW; phone for a comment with SSB, USB, LSB, AM, FM or PH; else by its place, phone
// from its band's phone start up, CW below it and outside every band.
ClusterLine readClusterLine(std::string_view line);

// The spot's frequency in kHz with one decimal ("14025.0").
std::string spotKhzText(long hz);

}  // namespace tavrix
