#include "logger/scoring/callsign_analysis.h"

namespace tavrix {

void analyseOwnCall() {}

}  // namespace tavrix
