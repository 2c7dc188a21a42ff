#pragma once
// The radio through Hamlib, read off the key path: a thread of its own opens the rig named
// by a settings text ("model=2 port=localhost:4532 speed=19200"), reads its frequency and
// mode a few times a second with short timeouts, tunes it on request, and opens it again
// when it stops answering. The program only ever reads the latest reading.
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct RigReading {
    long frequencyHz = 0;
    bool cw = false;  // CW or CWR; every other mode counts as phone
};

class RigLink {
  public:
    // Settings: "model=N" and Hamlib's configuration names ("port" stands for rig_pathname,
    // "speed" for serial_speed). Null, with the reason, when they cannot be used.
    static std::unique_ptr<RigLink> open(const std::string& settings, std::string& error);
    // Waits a moment for the thread to let the radio go; a thread held up by the radio (a
    // host that does not answer a connection) is left to end with the program, never waited
    // for.
    ~RigLink();
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    // The latest reading, none while the radio does not answer.
    std::optional<RigReading> reading() const;
    // True once the first try to reach the radio has ended, whichever way.
    bool tried() const;
    // Asks the radio to go to the frequency; done by the thread at its next turn. The
    // reading says the new frequency at once, so that no reading from before the tuning
    // takes the band back.
    void tune(long frequencyHz);

    struct Shared;  // what the thread and the program share; the thread holds it too

  private:
    explicit RigLink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
