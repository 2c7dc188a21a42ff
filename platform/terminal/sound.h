#pragma once
// The sidetone: a sine on the sound card with 5 ms raised-cosine edges, or the PC speaker,
// or silence. toneOn and toneOff return at once; the tone follows within milliseconds.
//
// No sound library is linked: a thread of its own opens one at run time, at the first tone
// (PulseAudio when its server runs, else ALSA; JACK through PortAudio only when asked for),
// and closes the device again after a quiet while. A device that does not open within a
// time limit is left to its thread, and the tone goes to the PC speaker or nowhere.
#include <memory>
#include <string>

namespace platform {

class Sound {
public:
    // `choice`: "pulse", "alsa", "jack", "speaker", "none", or empty for the first that works.
    // Opens nothing; `notice` says when the choice is not one of these.
    void start(const std::string& choice, std::string& notice);
    // Never block and open nothing; toneOff is safe in a signal handler.
    void toneOn(int hz);
    void toneOff();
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
