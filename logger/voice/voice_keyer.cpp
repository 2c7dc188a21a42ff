#include "logger/voice/voice_keyer.h"

#include <exception>
#include <string>
#include <utility>

#include "logger/state/contest_state.h"
#include "platform/platform.h"
#include "platform/sound_file.h"

namespace tavrix {
namespace {

constexpr int keyLookMs = 10;  // how often a key is looked for while a message is spoken

bool radioKeysPtt() { return settings().pttThroughRig && platform::radio() != nullptr; }

bool pttHeld() { return keying().radioPtt || keying().port.lines != keying().port.idleByte; }

void setPtt(bool on) {
    if (radioKeysPtt() || keying().radioPtt) {
        if (platform::Radio* radio = platform::radio()) radio->setPtt(on);
        keying().radioPtt = on;
    } else {
        KeyingPort& port = keying().port;
        port.lines = on ? port.pttByte : port.idleByte;
        if (port.address != 0) platform::portWrite(port.address, port.lines);
    }
    platform::setKeyingActive(on);
}

// A program that ends or fails while a message is spoken leaves the transmitter unkeyed.
struct ReleaseOnUnwind {
    int exceptions = std::uncaught_exceptions();
    ~ReleaseOnUnwind() {
        if (std::uncaught_exceptions() <= exceptions) return;
        platform::stopPlaying();
        if (pttHeld()) setPtt(false);
    }
};

void spell(std::vector<std::string>& files, std::string_view characters) {
    for (char c : characters) {
        std::string file = characterFile(c);
        if (!file.empty()) files.push_back(std::move(file));
    }
}

}  // namespace

std::string characterFile(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return std::string(1, c);
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if (c == '/') return "slash";
    return {};
}

std::vector<std::string> spokenFiles(std::string_view messageFile, std::string_view text,
                                     const SpokenMarks& marks) {
    std::vector<std::string> files;
    bool messageFilePlaced = false;
    for (char c : text) {
        if (c == '@') {
            spell(files, marks.workedCall);
        } else if (c == '#') {
            spell(files, marks.sentNumber);
        } else if (c == '$') {
            spell(files, marks.ownCall);
        } else if (c != ' ' && c != '+' && c != '-' && !messageFilePlaced) {
            files.emplace_back(messageFile);
            messageFilePlaced = true;
        }
    }
    return files;
}

void speakFiles(const std::vector<std::string>& files, const std::function<void()>& duringKey) {
    ReleaseOnUnwind release;
    bool started = false;
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        if (entry().stopSending) break;
        std::vector<int16_t> samples;
        std::string error;
        if (!platform::loadSoundFile(settings().voiceFolder + "/" + file + ".wav", samples, error)) {
            errors.push_back(std::move(error));
            continue;
        }
        if (!started) {
            if (!pttHeld()) {
                setPtt(true);
                platform::delay(settings().pttDelayMs);
            }
            started = true;
        }
        platform::playSamples(std::move(samples));
    }
    // One notice for the message: the first file skipped, and how many more were.
    if (!errors.empty()) {
        const size_t more = errors.size() - 1;
        platform::notify(errors.front() + (more ? " (and " + std::to_string(more) + " more skipped)" : ""));
    }
    while (!entry().stopSending && platform::playing()) {
        if (platform::keyAvailable())
            duringKey();
        else
            platform::delay(keyLookMs);
    }
    if (entry().stopSending) platform::stopPlaying();
}

void voicePttOff(bool tail) {
    if (!pttHeld()) return;
    if (tail) platform::delay(voicePttTailMs);
    setPtt(false);
}

}  // namespace tavrix
