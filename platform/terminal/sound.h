#pragma once
// The sidetone: a sine on the sound card with 5 ms raised-cosine edges, or the PC speaker,
// or silence. toneOn and toneOff return at once; the tone follows within milliseconds.
#include <atomic>
#include <string>

namespace platform {

class Sound {
public:
    // Opens the first way of sounding that works; `notice` says when there is none.
    void start(std::string& notice);
    void toneOn(int hz);
    void toneOff();
    void stop();
    ~Sound() { stop(); }

    // Shared with the sound card's callback.
    struct Oscillator {
        std::atomic<int> hz{0};
        std::atomic<bool> on{false};
        double phase = 0;
        int ramp = 0;  // samples into the rising edge
        int playing = 0;
    };

private:
    bool startSoundCard();
    bool startSpeaker();

    Oscillator oscillator_;
    void* stream_ = nullptr;
    int speakerFd_ = -1;
    bool evdev_ = false;
};

}  // namespace platform
