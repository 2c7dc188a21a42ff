#pragma once
// The one interface through which the logic reaches the machine. One backend is installed
// when a program starts; the logic never knows which.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cluster.h"
#include "platform/network.h"
#include "platform/keyer.h"
#include "platform/radio.h"
#include "platform/text_screen.h"

namespace platform {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct Date {
    int year = 0, month = 0, day = 0;
};

// The machine as a backend provides it: keyboard, clock, speaker, ports, memory, the radio.
// The text screen is the shared cell model; a backend only shows it.
class Backend {
public:
    virtual ~Backend() = default;
    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }

    virtual bool keyAvailable() = 0;
    virtual int readKey() = 0;
    // Waits until a key is available or the time has passed; true when a key is there.
    virtual bool waitForKey(int ms) = 0;
    // True when waitForKey also ends as soon as the radio, the cluster node or the station
    // network has something new, so that the caller need not look at them on a timer.
    virtual bool wakesForNews() const { return false; }

    virtual void delay(int ms) = 0;
    // A delay to the microsecond, for the Morse timing; a backend without finer delays
    // rounds it to the millisecond.
    virtual void delayUs(long us) { delay(static_cast<int>((us + 500) / 1000)); }
    virtual TimeOfDay timeOfDay() = 0;
    virtual Date date() = 0;

    virtual void toneOn(int hz) = 0;
    virtual void toneOff() = 0;
    // The voice keyer's sound: a clip of 48 kHz mono samples (platform/sound_file.h), played
    // after the clips already playing or queued. stopPlaying silences the clip that plays and
    // drops the queue at once; playing() is true until the last queued sample has sounded.
    // A backend without sound plays nothing.
    virtual void playSamples(std::vector<int16_t> /*samples*/) {}
    virtual void stopPlaying() {}
    virtual bool playing() { return false; }
    // The voice keyer's recording from the sound card's input, 48 kHz mono: started (false,
    // with the reason, when no input opens within a time limit), the samples taken as they
    // come, stopped. A backend without sound records nothing.
    virtual bool startRecording(std::string& error) {
        error = "No sound input to record from";
        return false;
    }
    virtual std::vector<int16_t> takeRecorded() { return {}; }
    virtual void stopRecording() {}

    virtual uint8_t portRead(uint16_t address) = 0;
    virtual void portWrite(uint16_t address, uint8_t value) = 0;
    // The keyer that times the Morse itself behind the port, if one is named and can be
    // used; none when the port keys its lines.
    virtual Keyer* keyer(uint16_t) { return nullptr; }
    virtual uint16_t biosWord(int offset) = 0;

    // Opens the radio named in the settings the backend was given, once: none when no radio
    // is named, or, with the reason, when it cannot be used.
    virtual Radio* openRadio(std::string& /*error*/) { return nullptr; }
    // The radio once opened; none before.
    virtual Radio* radio() { return nullptr; }

    virtual long largestFreeBlock() = 0;

    virtual void disableBreakCheck() {}
    // Called before every file operation, named by what it does, its file and a detail
    // ("open", "DL1ABC.LOG", "append"); a test backend may stop the program there or answer
    // with an error code that the operation then reports.
    virtual int fileOperation(std::string_view /*operation*/, std::string_view /*file*/,
                              std::string_view /*detail*/) {
        return 0;
    }
    // Give the terminal back as it was found; called once on every way out.
    virtual void restore() {}
    // The transmitter is keyed from now (PTT on) until `false` (the lines idle); a backend
    // may give the keying a more punctual schedule meanwhile.
    virtual void setKeyingActive(bool) {}
    // A one-line notice for the operator over the bottom row, until the next key.
    virtual void notify(const std::string&) {}
    // Where the user's settings files stand when the folder has none; none by default, so
    // that a test never reads the user's own.
    virtual std::string userSettingsFolder() { return {}; }
    // A UDP datagram to "HOST:PORT", handed on at once and sent off the caller's path; a
    // destination that is not there costs nothing.
    virtual void sendDatagram(const std::string& /*destination*/, const std::string& /*bytes*/) {}
    // The cluster node of the settings, connected from the first call on; its connection
    // lives until the backend ends. Null when none can be (the reason in `error`).
    virtual Cluster* openCluster(const ClusterSettings& /*settings*/, std::string& /*error*/) { return nullptr; }
    virtual Cluster* cluster() { return nullptr; }
    // The station network of the settings (platform/network.h), connected from the first
    // call on and again whenever it is lost; it lives until the backend ends. Null when none
    // can be (the reason in `error`).
    virtual Network* openNetwork(const NetworkSettings& /*settings*/, std::string& /*error*/) { return nullptr; }
    virtual Network* network() { return nullptr; }
    // The side panel while the window is at least sidePanelWindowWidth columns wide: its
    // columns 1 to sidePanelColumns are shown beside the screen (text_screen.h); null while
    // the window is narrower, which a resize may change between two calls.
    virtual TextScreen* sidePanel() { return nullptr; }

  private:
    TextScreen screen_;
};

void installBackend(Backend* backend);
Backend& backend();
Backend* installedBackend();  // none before a program starts

// Text console (window-relative positions, code page 437 text).
inline void setWindow(int l, int t, int r, int b) { backend().screen().setWindow(l, t, r, b); }
inline void clearWindow() { backend().screen().clearWindow(); }
inline void gotoXY(int column, int row) { backend().screen().gotoXY(column, row); }
inline int whereX() { return backend().screen().whereX(); }
inline int whereY() { return backend().screen().whereY(); }
inline void setTextColour(int colour) { backend().screen().setTextColour(colour); }
inline void setBackground(int colour) { backend().screen().setBackground(colour); }
inline void write(std::string_view text) { backend().screen().write(text); }
inline void write(char c) { backend().screen().write(c); }
inline void writeLine(std::string_view text = {}) {
    backend().screen().write(text);
    backend().screen().writeLine();
}
inline SavedCells saveCells(int l, int t, int r, int b) { return backend().screen().save(l, t, r, b); }
inline void restoreCells(const SavedCells& saved) { backend().screen().restore(saved); }

// Keyboard: a character code, or 0 and then the PC BIOS scan code on the next read.
inline bool keyAvailable() { return backend().keyAvailable(); }
inline int readKey() { return backend().readKey(); }
inline bool waitForKey(int ms) { return backend().waitForKey(ms); }

// Clock, speaker, ports, the radio, memory.
inline void delay(int ms) { backend().delay(ms); }
inline void delayUs(long us) { backend().delayUs(us); }
inline TimeOfDay timeOfDay() { return backend().timeOfDay(); }
inline Date today() { return backend().date(); }
inline void toneOn(int hz) { backend().toneOn(hz); }
inline void toneOff() { backend().toneOff(); }
inline void playSamples(std::vector<int16_t> samples) { backend().playSamples(std::move(samples)); }
inline void stopPlaying() { backend().stopPlaying(); }
inline bool playing() { return backend().playing(); }
inline bool startRecording(std::string& error) { return backend().startRecording(error); }
inline std::vector<int16_t> takeRecorded() { return backend().takeRecorded(); }
inline void stopRecording() { backend().stopRecording(); }
inline uint8_t portRead(uint16_t address) { return backend().portRead(address); }
inline void portWrite(uint16_t address, uint8_t value) { backend().portWrite(address, value); }
inline Keyer* keyer(uint16_t address) { return backend().keyer(address); }
inline uint16_t biosWord(int offset) { return backend().biosWord(offset); }
inline Radio* openRadio(std::string& error) { return backend().openRadio(error); }
inline Radio* radio() { return backend().radio(); }
inline long largestFreeBlock() { return backend().largestFreeBlock(); }
inline void disableBreakCheck() { backend().disableBreakCheck(); }
inline void setKeyingActive(bool active) { backend().setKeyingActive(active); }
inline void notify(const std::string& notice) { backend().notify(notice); }
inline void sendDatagram(const std::string& destination, const std::string& bytes) {
    backend().sendDatagram(destination, bytes);
}

// Ending the program: unwinds to runProgram, which gives back the terminal.
struct ProgramEnd {
    int code;
};
[[noreturn]] void endProgram(int code);

// A checked file operation failed: the program ends with this report.
struct FatalFileError {
    int code;
    std::string name;
};

// A text as a message shows it: control bytes and bytes above 126 as \xNN, so that no byte
// of a name from data ever acts on the terminal.
std::string visibleText(std::string_view text);

// Runs a program's body on the backend and returns its exit code: the code given to
// endProgram, or non-zero after a fatal file error, whose report goes to standard error
// once the terminal is restored.
int runProgram(Backend& backend, std::string_view programName, const std::function<void()>& body);

}  // namespace platform
