#include "logger/log/statistics.h"

namespace tavrix {

void showStatistics() {}

void clearRateCounters() {}

}  // namespace tavrix
