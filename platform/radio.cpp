#include "platform/radio.h"

#include <cmath>

namespace platform {

std::optional<RadioReading> usableReading(double frequencyHz, bool cw) {
    if (!(frequencyHz > 0 && frequencyHz < 1e12)) return std::nullopt;  // NaN fails both
    return RadioReading{std::lround(frequencyHz), cw};
}

}  // namespace platform
