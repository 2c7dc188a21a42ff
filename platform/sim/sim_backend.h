#pragma once
// The test backend: a virtual clock that only delays and the key script move, scripted
// keys at virtual times, recorded tones and port writes, a set free-memory figure.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sim/sim_cluster.h"
#include "platform/sim/sim_network.h"

namespace platform {

// The script has no key left for a program that waits for one: the run is over.
struct ScriptEnd {};
// The program was stopped at a file operation, as a crash would stop it.
struct SimulatedCrash {};

class SimBackend : public Backend {
public:
    // Times in whole milliseconds, and to the microsecond.
    struct Tone {
        long timeMs;
        int hz;  // 0: off
        long timeUs;
    };
    struct PortWrite {
        long timeMs;
        uint16_t address;
        uint8_t value;
        long timeUs;
    };

    // A clip handed to playSamples: when it starts (after the clips before it), its length,
    // and when it ended or is to end. A stopped clip ended at the stop; a queued clip that
    // the stop dropped before it began is stopped with its start and end at the stop.
    struct PlayedClip {
        long startUs;
        size_t samples;
        bool stopped;
        long endUs;
        bool operator==(const PlayedClip&) const = default;
    };

    SimBackend();

    // The key script. Keys are queued at the script time, which starts at 0 and is moved
    // on by after(); a key at a time already passed is available at once.
    SimBackend& type(std::string_view characters);
    SimBackend& key(int code);
    SimBackend& extended(int scanCode);
    SimBackend& press(Key key);
    // Keys by their names, separated by blanks: "Alt+E Up X Esc" (platform/keys.h).
    SimBackend& keys(std::string_view names);
    SimBackend& after(long ms);
    SimBackend& at(long ms);
    // The screen as it is when the program reads the next scripted key (or finds the script
    // used up) is kept under `name`.
    SimBackend& snapshot(std::string name);
    const TextScreen& snapshotOf(const std::string& name) const { return snapshots_.at(name); }

    void setFreeMemory(long bytes) { freeMemory_ = bytes; }
    // The wall-clock moment that virtual time 0 stands for (UTC).
    void setStartTime(Date date, TimeOfDay time);
    void setPortValue(uint16_t address, uint8_t value) { portValues_[address] = value; }
    // Every port keys through this keyer instead of its lines (none: the lines are keyed).
    void setKeyer(Keyer* keyer) { keyer_ = keyer; }
    // Every port keys through the opened radio's own keyer, as a port named "rig" does.
    void keyThroughRadio() { radioKeying_ = true; }
    Keyer* keyer(uint16_t) override;
    // The radio the settings name (platform/sim/sim_radio.h); none: no radio is named.
    void setRadio(Radio* radio) { radio_ = radio; }
    Radio* openRadio(std::string&) override;
    Radio* radio() override { return radioOpened_ ? radio_ : nullptr; }
    // The cluster node the settings name (platform/sim/sim_cluster.h); none: a node that
    // cannot be reached.
    void setCluster(SimCluster* cluster) { cluster_ = cluster; }
    Cluster* openCluster(const ClusterSettings& settings, std::string& error) override;
    Cluster* cluster() override { return clusterOpened_ ? cluster_ : nullptr; }
    // The station network the settings name (platform/sim/sim_network.h); none: a network
    // that cannot be opened.
    void setNetwork(SimNetwork* network) { network_ = network; }
    Network* openNetwork(const NetworkSettings& settings, std::string& error) override;
    Network* network() override { return networkOpened_ ? network_ : nullptr; }
    // The window's width in columns (80 at first): from sidePanelWindowWidth on, the side
    // panel is there.
    void setSideWidth(int columns) { windowColumns_ = columns; }
    TextScreen* sidePanel() override { return windowColumns_ >= sidePanelWindowWidth ? &side_ : nullptr; }
    void setBiosWord(int offset, uint16_t value) { biosWords_[offset] = value; }
    // How long the program may run on without reading a key once the script is used up.
    void setIdleLimit(long ms) { idleLimitMs_ = ms; }
    // The program stops at its n-th file operation from now, as a crash would (0: never).
    void crashAtFileOperation(long n) {
        crashAt_ = n;
        fileOperations_ = 0;
        fileOperationNames_.clear();
    }
    // The n-th file operation from now fails with the error code, as a full disk would.
    void failAtFileOperation(long n, int code) {
        failAt_ = n;
        failCode_ = code;
        fileOperations_ = 0;
        fileOperationNames_.clear();
    }
    // Every file operation whose name ("open DL1ABC.LOG read") begins with `prefix` fails
    // with the error code, as a file the user may not read or a folder not written would.
    void failFileOperationsNamed(std::string prefix, int code) {
        failPrefix_ = std::move(prefix);
        failPrefixCode_ = code;
    }
    // Whether the names of the file operations are kept for fileOperationName (they are by
    // default); a benchmark that times the program rather than its test double goes without.
    void keepFileOperationNames(bool keep) { keepNames_ = keep; }
    long fileOperations() const { return fileOperations_; }
    // The name of the n-th file operation from the last crash or failure set (1 the first):
    // "open DL1ABC.LOG append", "write DL1ABC.LOG".
    const std::string& fileOperationName(long n) const {
        return fileOperationNames_.at(static_cast<size_t>(n - 1));
    }
    int fileOperation(std::string_view operation, std::string_view file,
                      std::string_view detail) override;

    void notify(const std::string& notice) override { notices_.push_back(notice); }
    const std::vector<std::string>& notices() const { return notices_; }

    struct Datagram {
        std::string destination, bytes;
    };
    void sendDatagram(const std::string& destination, const std::string& bytes) override {
        datagrams_.push_back({destination, bytes});
    }
    const std::vector<Datagram>& datagrams() const { return datagrams_; }

    long now() const { return nowUs_ / 1000; }
    long nowUs() const { return nowUs_; }
    const std::vector<Tone>& tones() const { return tones_; }
    const std::vector<PortWrite>& portWrites() const { return portWrites_; }
    const std::vector<PlayedClip>& playedClips() const { return clips_; }
    // What the sound card's input hears from the start of each recording, at 48 kHz of
    // virtual time; silence after it. Without it no input can be opened.
    void setRecordingInput(std::vector<int16_t> samples) {
        input_ = std::move(samples);
        hasInput_ = true;
    }
    // The virtual times at which recordings started and stopped, in order.
    const std::vector<long>& recordingEvents() const { return recordingEvents_; }
    size_t keysLeft() const { return keys_.size(); }

    bool keyAvailable() override;
    int readKey() override;
    bool waitForKey(int ms) override;
    void delay(int ms) override;
    void delayUs(long us) override;
    TimeOfDay timeOfDay() override;
    Date date() override;
    void toneOn(int hz) override;
    void toneOff() override;
    void playSamples(std::vector<int16_t> samples) override;
    void stopPlaying() override;
    bool playing() override;
    bool startRecording(std::string& error) override;
    std::vector<int16_t> takeRecorded() override;
    void stopRecording() override;
    uint8_t portRead(uint16_t address) override;
    void portWrite(uint16_t address, uint8_t value) override;
    uint16_t biosWord(int offset) override;
    long largestFreeBlock() override { return freeMemory_; }

private:
    struct ScriptedKey {
        long timeMs;
        int code;
        std::string snapshot;
    };
    void advance(long us);
    // The program waits for a key the script does not have: the run ends here.
    [[noreturn]] void endOfScript();

    std::deque<ScriptedKey> keys_;
    long scriptTimeMs_ = 0;
    long lastKeyTimeMs_ = 0;
    long nowUs_ = 0;  // the virtual clock
    long idleLimitMs_ = 600000;
    long startMs_ = 0;  // milliseconds since the epoch at virtual time 0
    long freeMemory_ = 400000;
    std::vector<Tone> tones_;
    std::vector<PortWrite> portWrites_;
    std::vector<PlayedClip> clips_;
    std::vector<int16_t> input_;
    bool hasInput_ = false;
    bool recording_ = false;
    long recordingFromUs_ = 0;
    size_t recordedTaken_ = 0;
    std::vector<long> recordingEvents_;
    std::vector<std::string> notices_;
    std::vector<Datagram> datagrams_;
    SimCluster* cluster_ = nullptr;
    bool clusterOpened_ = false;
    SimNetwork* network_ = nullptr;
    bool networkOpened_ = false;
    int windowColumns_ = TextScreen::columns;
    TextScreen side_;  // kept while the window is narrow, shown again when it widens
    std::map<uint16_t, uint8_t> portValues_;
    std::map<int, uint16_t> biosWords_;
    std::map<std::string, TextScreen> snapshots_;
    std::string nextSnapshot_;
    Keyer* keyer_ = nullptr;
    bool radioKeying_ = false;
    Radio* radio_ = nullptr;
    bool radioOpened_ = false;
    long crashAt_ = 0;
    long failAt_ = 0;
    int failCode_ = 0;
    std::string failPrefix_;
    int failPrefixCode_ = 0;
    long fileOperations_ = 0;
    std::vector<std::string> fileOperationNames_;
    bool keepNames_ = true;
};

}  // namespace platform
