#pragma once
// The sidetone: a sine on the sound card with 5 ms raised-cosine edges, or the PC speaker,
// or silence. toneOn and toneOff return at once; the tone follows within milliseconds.
//
// No sound library is linked: a thread of its own opens one at run time, at the first tone
// (PulseAudio when its server runs, else ALSA; JACK through PortAudio only when asked for),
// and closes the device again after a quiet while. A device that does not open within a
// time limit is left to its thread, and the tone goes to the PC speaker or nowhere.
//
// The voice keyer's clips (48 kHz mono) go through the same device, opened at the first
// clip as at the first tone, one after another; a tone that sounds meanwhile is mixed in.
// Through JACK, the PC speaker or no device, clips are dropped and nothing plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sound {
public:
    // `choice`: "pulse", "alsa", "jack", "speaker", "none", or empty for the first that works.
    // Opens nothing; `notice` says when the choice is not one of these.
    void start(const std::string& choice, std::string& notice);
    // Never block and open nothing; toneOff is safe in a signal handler.
    void toneOn(int hz);
    void toneOff();
    // Queues a clip after those playing; never blocks.
    void playSamples(std::vector<int16_t> samples);
    // Drops the queue and the rest of the clip that plays; what the device already holds
    // (at most some 60 ms) still sounds.
    void stopPlaying();
    // True from playSamples until the last sample has been handed to the device and has
    // had the device's latency to sound.
    bool playing();
    // The tone off; the thread is told to end but never waited for.
    void stop();
    ~Sound() { stop(); }
    // What the sound thread has to say to the operator since the last call, or empty.
    std::string takeNotice();

    struct Shared;  // what the thread and the program share; the thread holds it too

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
