#pragma once
// The sim backend with a stopwatch on every key: the real time from the program's reading
// of a key to its asking for the next one, that is, the key's work and the screen it left.
#include <chrono>
#include <vector>

#include "platform/sim/sim_backend.h"

namespace bench {

class TimedSim : public platform::SimBackend {
  public:
    int readKey() override {
        ready();
        const int key = SimBackend::readKey();
        readAt_ = std::chrono::steady_clock::now();
        waiting_ = true;
        return key;
    }
    bool waitForKey(int ms) override {
        ready();
        return SimBackend::waitForKey(ms);
    }
    std::vector<double> latenciesUs;

  private:
    void ready() {
        if (!waiting_) return;
        waiting_ = false;
        latenciesUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - readAt_).count());
    }
    std::chrono::steady_clock::time_point readAt_;
    bool waiting_ = false;
};

}  // namespace bench
