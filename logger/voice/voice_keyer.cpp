#include "logger/voice/voice_keyer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "logger/state/contest_state.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sound_file.h"

namespace tavrix {
namespace {

constexpr int keyLookMs = 10;  // how often a key is looked for while a message is spoken
constexpr int whisper = 1000;  // of 32767: quieter is silence (some -30 dB)
constexpr size_t trimMargin = platform::clipRate / 50;  // 20 ms kept before and after

bool radioKeysPtt() { return settings().pttThroughRig && platform::radio() != nullptr; }

bool pttHeld() { return keying().radioPtt || keying().port.lines != keying().port.idleByte; }

void writePort(uint8_t value) {
    KeyingPort& port = keying().port;
    port.lines = value;
    if (port.address != 0) platform::portWrite(port.address, value);
}

void raisePtt() {
    if (radioKeysPtt()) {
        platform::radio()->setPtt(true);
        keying().radioPtt = true;
    } else {
        writePort(keying().port.pttByte);
    }
    platform::setKeyingActive(true);
}

// Whatever holds it: the radio's PTT, the port's lines.
void releasePtt() {
    if (keying().radioPtt) {
        if (platform::Radio* radio = platform::radio()) radio->setPtt(false);
        keying().radioPtt = false;
    }
    if (keying().port.lines != keying().port.idleByte) writePort(keying().port.idleByte);
    platform::setKeyingActive(false);
}

// A program that ends or fails while a message is spoken leaves the transmitter unkeyed.
struct ReleaseOnUnwind {
    int exceptions = std::uncaught_exceptions();
    ~ReleaseOnUnwind() {
        if (std::uncaught_exceptions() <= exceptions) return;
        platform::stopPlaying();
        if (pttHeld()) releasePtt();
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
                raisePtt();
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
    releasePtt();
}

std::vector<int16_t> trimmedSilence(const std::vector<int16_t>& samples) {
    auto loud = [](int16_t s) { return std::abs(static_cast<int>(s)) > whisper; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return {};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const auto from = static_cast<size_t>(first - samples.begin());
    const auto to = static_cast<size_t>(last - samples.begin());
    return {samples.begin() + static_cast<long>(from > trimMargin ? from - trimMargin : 0),
            samples.begin() + static_cast<long>(std::min(samples.size(), to + trimMargin))};
}

void recordVoiceFile(const std::string& file) {
    const std::string path = settings().voiceFolder + "/" + file + ".wav";
    const std::string shown = platform::visibleText(path);
    std::string error;
    if (!platform::startRecording(error)) {
        platform::notify(error + ": " + shown + " is not recorded");
        return;
    }
    platform::notify("Recording " + shown + ": speak, then Esc");
    const size_t most = static_cast<size_t>(platform::clipRate * platform::longestClipSeconds);
    std::vector<int16_t> samples;
    for (bool done = false; !done && samples.size() < most;) {
        const std::vector<int16_t> taken = platform::takeRecorded();
        samples.insert(samples.end(), taken.begin(), taken.end());
        if (platform::waitForKey(keyLookMs))
            done = platform::nextKey().is(keycode::esc);  // other keys are not the recording's
    }
    const std::vector<int16_t> taken = platform::takeRecorded();
    samples.insert(samples.end(), taken.begin(), taken.end());
    platform::stopRecording();
    if (samples.size() > most) samples.resize(most);
    samples = trimmedSilence(samples);
    if (samples.empty()) {
        platform::notify("Nothing was heard: " + shown + " is left as it was");
        return;
    }
    if (!platform::writeSoundFile(path, samples, error)) {
        platform::notify(error);
        return;
    }
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(samples.size()) / platform::clipRate);
    platform::notify(shown + ": " + seconds + " s recorded");
}

}  // namespace tavrix
