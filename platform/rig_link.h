#pragma once
// The radio through Hamlib, read off the key path: a thread of its own opens the rig named
// by a settings text ("model=2 port=localhost:4532 speed=19200"), reads its frequency and
// mode a few times a second with short timeouts, tunes it on request, and opens it again
// when it stops answering. The program only ever reads the latest reading.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
    ~RigLink();
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    // The latest reading, none while the radio does not answer.
    std::optional<RigReading> reading() const;
    // True once the first try to reach the radio has ended, whichever way.
    bool tried() const { return tried_; }
    // Asks the radio to go to the frequency; done by the thread at its next turn.
    void tune(long frequencyHz);

  private:
    RigLink(int model, std::string settings);
    void run();

    const int model_;
    const std::string settings_;
    mutable std::mutex mutex_;
    std::optional<RigReading> reading_;
    std::atomic<long> wanted_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> tried_{false};
    std::thread thread_;
};

}  // namespace platform
