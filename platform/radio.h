#pragma once
// The radio as a service off the key path: its latest reading, tuning, PTT and its own
// keyer. The terminal backend reaches it through Hamlib; the sim backend plays a script.
#include <optional>

#include "platform/keyer.h"

namespace platform {

struct RadioReading {
    long frequencyHz = 0;
    bool cw = false;  // CW or CWR; every other mode counts as phone
};

// A frequency as the radio gave it (Hamlib's freq_t), as the logic may use it: none for a
// value no radio is tuned to (not a number, infinite, zero or below, 1 THz or above).
std::optional<RadioReading> usableReading(double frequencyHz, bool cw);

class Radio {
  public:
    virtual ~Radio() = default;
    // The latest usable reading, none while the radio does not answer.
    virtual std::optional<RadioReading> reading() const = 0;
    // True once the first try to reach the radio has ended, whichever way.
    virtual bool tried() const = 0;
    // Asks the radio to go to the frequency; the reading says the new frequency at once, so
    // that no reading from before the tuning takes the band back.
    virtual void tune(long frequencyHz) = 0;
    // The transmitter keyed (true) or released by the radio itself.
    virtual void setPtt(bool on) = 0;
    // The radio's own keyer.
    virtual Keyer* keyer() = 0;
};

}  // namespace platform
