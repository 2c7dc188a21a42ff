#pragma once
// A keyer that times the Morse itself (a WinKeyer, cwdaemon, the radio's own keyer): it is
// handed characters and keys them at its set speed, with its own PTT lead and sidetone.
#include <string>

namespace platform {

class Keyer {
  public:
    virtual ~Keyer() = default;
    // Both are sent only when they change.
    virtual void setSpeed(int wordsPerMinute) = 0;
    virtual void setPttLead(int ms) = 0;
    // One character: A-Z, 0-9, "/", "?", '"' (SN), or a blank for a word space.
    virtual void send(char c) = 0;
    // What was handed over and is not keyed yet is dropped; the keying stops at once.
    virtual void abort() = 0;
    // Still keying, or holding characters to key.
    virtual bool busy() = 0;
    // Why the keyer cannot be used any longer; empty while it works.
    virtual std::string failure() const = 0;
};

}  // namespace platform
