#pragma once
// The voice keyer's recording: the sound card's input through PulseAudio (the default
// source, 48 kHz mono 16-bit), read by a thread of its own into memory. libpulse-simple is
// opened at run time at the first recording; an input that does not open within a time
// limit is left to its thread and the recording is refused, so no key waits on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Capture {
public:
    // Opens the input and starts reading; false with the reason when it cannot be opened
    // within the time limit. A recording still running is stopped first.
    bool start(std::string& error);
    // The samples read since the last call.
    std::vector<int16_t> take();
    // Stops reading; the thread closes the input on its own, never waited for.
    void stop();
    ~Capture() { stop(); }

    struct Shared;  // what the thread and the program share; the thread holds it too

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
