#pragma once
// The radio through Hamlib, read off the key path: a thread of its own opens the rig named
// by a settings text ("model=2 port=localhost:4532 speed=19200"), reads its frequency and
// mode a few times a second with short timeouts, tunes it and switches its PTT on request,
// and opens it again when it stops answering. rigctld on the network (model 2 with only its
// address) is spoken to in its own protocol, without Hamlib. The program only ever reads the latest
// reading. It is also the radio's own keyer: characters handed to it are sent with Hamlib's
// send_morse. Hamlib's library is loaded by the first open, not at the program's start.
#include <memory>
#include <optional>
#include <string>

#include "platform/keyer.h"
#include "platform/radio.h"
#include "platform/terminal/news.h"

namespace platform {

class RigControl;  // what the thread asks of the radio

class RigLink : public Radio, public Keyer {
  public:
    // Settings: "model=N" and Hamlib's configuration names ("port" stands for rig_pathname,
    // "speed" for serial_speed). Null, with the reason, when they cannot be used or Hamlib
    // is not installed. `news` is told when the reading changes.
    static std::unique_ptr<RigLink> open(const std::string& settings, std::string& error,
                                         std::shared_ptr<const News> news = nullptr);
    // Waits a moment for the thread to let the radio go; a thread held up by the radio (a
    // host that does not answer a connection) is left to end with the program, never waited
    // for.
    ~RigLink() override;
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    std::optional<RadioReading> reading() const override;
    bool tried() const override;
    void tune(long frequencyHz) override;
    void setPtt(bool on) override;
    Keyer* keyer() override { return this; }

    // The radio's keyer: the thread hands the characters on as they come; "busy" while any
    // wait for it. The PTT lead is the radio's own setting.
    void setSpeed(int wordsPerMinute) override;
    void setPttLead(int) override {}
    void send(char c) override;
    void abort() override;
    bool busy() override;
    std::string failure() const override { return {}; }

    struct Shared;  // what the thread and the program share; the thread holds it too

  private:
    static std::unique_ptr<RigLink> start(std::unique_ptr<RigControl> control,
                                          std::shared_ptr<const News> news);
    explicit RigLink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
    int speed_ = 0;
};

}  // namespace platform
