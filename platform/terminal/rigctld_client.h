#pragma once
// rigctld's network protocol spoken directly: a radio shared through rigctld ("model=2
// port=HOST:PORT") is read with one short request and one read per reading, where Hamlib's
// own client reads the answers a byte at a time, and Hamlib need not be installed for it.
// Used by the rig link's thread only; every call waits at most its timeout.
#include <string>

namespace platform {

class RigctldClient {
  public:
    explicit RigctldClient(std::string address) : address_(std::move(address)) {}
    ~RigctldClient() { close(); }
    RigctldClient(const RigctldClient&) = delete;
    RigctldClient& operator=(const RigctldClient&) = delete;

    // Connects and asks whether rigctld wants a VFO named in each command; false when it
    // does not answer.
    bool open();
    void close();
    // The frequency and mode in one exchange; false when the radio does not answer.
    bool read(double& frequencyHz, bool& cw);
    // The requests that only change the radio; false when it does not answer.
    bool tune(long frequencyHz);
    bool setPtt(bool on);
    bool sendMorse(const std::string& text);
    bool stopMorse();
    bool setKeySpeed(int wordsPerMinute);

  private:
    bool request(const std::string& text);
    // The next line of the answers, without its line end.
    bool line(std::string& text);
    // An answer "RPRT 0" to a request that sets something.
    bool done(const std::string& command);

    std::string address_;
    int fd_ = -1;
    std::string vfo_;      // " currVFO" when rigctld runs with VFOs named, else empty
    std::string pending_;  // received, not yet taken as lines
};

}  // namespace platform
