#pragma once
// The radio on the virtual clock: readings from a script at virtual times, spells in which
// it does not answer, and a record of the tunings and PTT changes asked of it.
#include <map>
#include <vector>

#include "platform/radio.h"

namespace platform {

class SimBackend;

class SimRadio : public Radio {
  public:
    struct Tuning {
        long timeMs;
        long frequencyHz;
    };
    struct PttChange {
        long timeMs;
        bool on;
    };

    explicit SimRadio(const SimBackend& sim) : sim_(sim) {}

    // From the virtual time on, the radio reads the frequency (as Hamlib gives it: any
    // double) and the mode.
    SimRadio& readingAt(long ms, double frequencyHz, bool cw);
    // The radio does not answer from `fromMs` until `untilMs`.
    SimRadio& silentBetween(long fromMs, long untilMs);
    void setKeyer(Keyer* keyer) { keyer_ = keyer; }

    const std::vector<Tuning>& tunings() const { return tunings_; }
    const std::vector<PttChange>& pttChanges() const { return pttChanges_; }

    std::optional<RadioReading> reading() const override;
    bool tried() const override { return true; }
    void tune(long frequencyHz) override;
    void setPtt(bool on) override;
    Keyer* keyer() override { return keyer_; }

  private:
    struct Scripted {
        double frequencyHz;
        bool cw;
    };
    bool silent(long ms) const;

    const SimBackend& sim_;
    std::multimap<long, Scripted> readings_;  // by virtual time
    std::vector<std::pair<long, long>> silences_;
    std::vector<Tuning> tunings_;
    std::vector<PttChange> pttChanges_;
    Keyer* keyer_ = nullptr;
};

}  // namespace platform
