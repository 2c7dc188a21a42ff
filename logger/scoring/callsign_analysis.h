#pragma once

namespace tavrix {

// Finds the own callsign's area, for the points rule.
void analyseOwnCall();

}  // namespace tavrix
