#pragma once
// The real backend: a Linux terminal in raw mode showing the 80x25 cells, its keys decoded
// into the PC key scheme, the UTC wall clock and precise delays.
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/capture.h"
#include "platform/terminal/cluster_link.h"
#include "platform/terminal/datagrams.h"
#include "platform/terminal/deadline_clock.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keying_devices.h"
#include "platform/terminal/nats_link.h"
#include "platform/terminal/realtime.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/rig_link.h"
#include "platform/terminal/sound.h"

namespace platform {

// What the program's start hands the backend: the devices it opens for the logic.
struct TerminalSettings {
    std::string rig;  // the radio for Hamlib ("model=2 port=localhost:4532"), empty for none
    PortDevices ports;
    // How the sidetone sounds: "pulse", "alsa", "jack", "speaker", "none"; empty: PulseAudio
    // when its server runs, else ALSA, else the PC speaker.
    std::string sound;
};

// Whether a key is handed on while the window is too small to show the screen: Esc alone,
// the key that stops sending, for the transmitter must stop whatever the window's size.
bool passesUnseen(const DecodedKey& key);

class TerminalBackend : public Backend {
public:
    // Takes over the terminal on standard input and output; throws when there is none.
    explicit TerminalBackend(const TerminalSettings& settings = {});
    ~TerminalBackend() override;

    bool keyAvailable() override;
    int readKey() override;
    bool waitForKey(int ms) override;
    bool wakesForNews() const override { return news_->fd() >= 0; }
    void delay(int ms) override;
    void delayUs(long us) override;
    TimeOfDay timeOfDay() override;
    Date date() override;
    void toneOn(int hz) override;
    void toneOff() override;
    void playSamples(std::vector<int16_t> samples) override { sound_.playSamples(std::move(samples)); }
    void stopPlaying() override { sound_.stopPlaying(); }
    bool playing() override { return sound_.playing(); }
    bool startRecording(std::string& error) override { return capture_.start(error); }
    std::vector<int16_t> takeRecorded() override { return capture_.take(); }
    void stopRecording() override { capture_.stop(); }
    uint8_t portRead(uint16_t address) override;
    void portWrite(uint16_t address, uint8_t value) override;
    Keyer* keyer(uint16_t address) override;
    // The radio of the settings, opened on the first call; its thread runs until the
    // backend ends.
    Radio* openRadio(std::string& error) override;
    Radio* radio() override { return radio_.get(); }
    // The cluster node of the first call's settings, connected to (and again) by a thread
    // of its own until the backend ends; later calls return it as it is.
    Cluster* openCluster(const ClusterSettings& settings, std::string& error) override;
    Cluster* cluster() override { return cluster_.get(); }
    // The station network of the first call's settings, over NATS in a thread of its own
    // until the backend ends; later calls return it as it is.
    Network* openNetwork(const NetworkSettings& settings, std::string& error) override;
    Network* network() override { return network_.get(); }
    TextScreen* sidePanel() override { return wide_ ? &side_ : nullptr; }
    void setKeyingActive(bool active) override;
    // Over the bottom row until the next key; repeated at exit.
    void notify(const std::string& notice) override;
    std::string userSettingsFolder() override;
    void sendDatagram(const std::string& destination, const std::string& bytes) override {
        datagrams_.send(destination, bytes);
    }
    uint16_t biosWord(int offset) override;
    long largestFreeBlock() override;
    void restore() override;

private:
    void probeKeyboardProtocol();
    void measureWindow();
    // Reads what the terminal sent within `timeoutMs` (-1: until something arrives) and
    // decodes it into keys.
    void pump(int timeoutMs);
    void decodeInput();
    void refuseUnseenKey();
    int escapeWaitMs() const;
    void render(bool showCursor, bool force);
    void writeOut(const std::string& bytes);
    void showNotice();
    void takeSoundNotice();

    KeyDecoderSettings decoder_;
    Renderer renderer_;
    std::deque<int> keys_;
    std::string input_;
    long lastByteMs_ = 0;
    uint64_t renderedVersion_ = ~uint64_t{0};
    long lastFrameMs_ = 0;
    bool tooSmall_ = false;
    bool wide_ = false;  // the side panel is shown
    TextScreen side_;
    long freeMemory_ = -1;  // read once
    bool restored_ = false;
    Sound sound_;
    Capture capture_;
    RealtimeKeying realtime_;
    std::string rigSettings_;
    std::string soundSettings_;
    // The radio's and the cluster node's threads tell it when they have something new;
    // waitForKey then ends early.
    std::shared_ptr<const News> news_ = std::make_shared<News>();
    bool newsArrived_ = false;
    std::unique_ptr<RigLink> radio_;
    std::unique_ptr<ClusterLink> cluster_;
    std::unique_ptr<NatsLink> network_;
    DatagramSender datagrams_;
    KeyingDevices keying_;
    std::string notice_;                // shown now
    std::string soundNotice_;           // from the sound thread, shown after notice_
    std::vector<std::string> notices_;  // all of them, for the end
    DeadlineClock clock_;
};

}  // namespace platform
