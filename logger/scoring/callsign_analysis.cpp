#include "logger/scoring/callsign_analysis.h"

namespace tavrix {

void analyseOwnCall() {}

void analyseWorkedCall() {}

void showNeededOn() {}

}  // namespace tavrix
