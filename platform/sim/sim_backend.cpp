#include "platform/sim/sim_backend.h"

#include <algorithm>
#include <ctime>

#include "platform/sound_file.h"

namespace platform {

SimBackend::SimBackend() {
    setStartTime({2026, 5, 16}, {12, 0, 0, 0});
    biosWords_ = {{0, 0x3F8}, {2, 0x2F8}, {8, 0x378}, {10, 0x278}};
}

SimBackend& SimBackend::type(std::string_view characters) {
    for (char c : characters) key(static_cast<uint8_t>(c));
    return *this;
}

SimBackend& SimBackend::key(int code) {
    keys_.push_back({scriptTimeMs_, code, std::move(nextSnapshot_)});
    nextSnapshot_.clear();
    lastKeyTimeMs_ = scriptTimeMs_;
    return *this;
}

SimBackend& SimBackend::extended(int scanCode) { return key(0).key(scanCode); }

SimBackend& SimBackend::press(Key k) { return k.extended ? extended(k.code) : key(k.code); }

SimBackend& SimBackend::keys(std::string_view names) {
    for (Key k : keysNamed(names)) press(k);
    return *this;
}

SimBackend& SimBackend::after(long ms) {
    scriptTimeMs_ += ms;
    return *this;
}

SimBackend& SimBackend::snapshot(std::string name) {
    nextSnapshot_ = std::move(name);
    return *this;
}

SimBackend& SimBackend::at(long ms) {
    scriptTimeMs_ = ms;
    return *this;
}

void SimBackend::setStartTime(Date d, TimeOfDay t) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    startMs_ = static_cast<long>(::timegm(&tm)) * 1000 + t.hundredths * 10;
}

void SimBackend::advance(long us) {
    nowUs_ += us;
    if (keys_.empty() && now() > lastKeyTimeMs_ + idleLimitMs_) endOfScript();
}

bool SimBackend::keyAvailable() {
    if (keys_.empty()) {
        advance(0);
        return false;
    }
    return keys_.front().timeMs <= now();
}

void SimBackend::endOfScript() {
    if (!nextSnapshot_.empty()) snapshots_[nextSnapshot_] = screen();
    throw ScriptEnd{};
}

int SimBackend::readKey() {
    if (keys_.empty()) endOfScript();
    nowUs_ = std::max(nowUs_, keys_.front().timeMs * 1000);
    int code = keys_.front().code;
    if (!keys_.front().snapshot.empty()) snapshots_[keys_.front().snapshot] = screen();
    keys_.pop_front();
    return code;
}

bool SimBackend::waitForKey(int ms) {
    if (keys_.empty()) endOfScript();
    if (keys_.front().timeMs * 1000 <= nowUs_ + ms * 1000L) {
        nowUs_ = std::max(nowUs_, keys_.front().timeMs * 1000);
        return true;
    }
    nowUs_ += ms * 1000L;
    return false;
}

void SimBackend::delay(int ms) { advance(ms * 1000L); }
void SimBackend::delayUs(long us) { advance(us); }

namespace {

// The UTC calendar time of a moment in milliseconds since the epoch (before 1970 too).
std::tm calendarTime(long ms) {
    std::time_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    std::tm tm{};
    ::gmtime_r(&seconds, &tm);
    return tm;
}

}  // namespace

TimeOfDay SimBackend::timeOfDay() {
    long ms = startMs_ + now();
    std::tm tm = calendarTime(ms);
    int hundredths = static_cast<int>(((ms % 1000) + 1000) % 1000 / 10);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec, hundredths};
}

Date SimBackend::date() {
    std::tm tm = calendarTime(startMs_ + now());
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int SimBackend::fileOperation(std::string_view operation, std::string_view file,
                              std::string_view detail) {
    ++fileOperations_;
    bool named = false;
    if (keepNames_ || !failPrefix_.empty()) {
        std::string name;
        name.reserve(operation.size() + file.size() + detail.size() + 2);
        name.append(operation).append(1, ' ').append(file);
        if (!detail.empty()) name.append(1, ' ').append(detail);
        named = !failPrefix_.empty() && name.rfind(failPrefix_, 0) == 0;
        if (keepNames_) fileOperationNames_.push_back(std::move(name));
    }
    if (fileOperations_ == crashAt_) throw SimulatedCrash{};
    if (named) return failPrefixCode_;
    return fileOperations_ == failAt_ ? failCode_ : 0;
}

void SimBackend::toneOn(int hz) { tones_.push_back({now(), hz, nowUs_}); }
void SimBackend::toneOff() { tones_.push_back({now(), 0, nowUs_}); }

void SimBackend::playSamples(std::vector<int16_t> samples) {
    const long start = clips_.empty() ? nowUs_ : std::max(nowUs_, clips_.back().endUs);
    // Every sample sounds for its whole 1/48000 s.
    const long length = static_cast<long>((samples.size() * 1000000 + clipRate - 1) / clipRate);
    clips_.push_back({start, samples.size(), false, start + length});
}

void SimBackend::stopPlaying() {
    for (PlayedClip& clip : clips_) {
        if (clip.stopped || clip.endUs <= nowUs_) continue;
        clip.stopped = true;
        if (clip.startUs > nowUs_) clip.startUs = nowUs_;
        clip.endUs = nowUs_;
    }
}

bool SimBackend::playing() { return !clips_.empty() && clips_.back().endUs > nowUs_; }

bool SimBackend::startRecording(std::string& error) {
    if (!hasInput_) {
        error = "No sound input to record from";
        return false;
    }
    recording_ = true;
    recordingFromUs_ = nowUs_;
    recordedTaken_ = 0;
    recordingEvents_.push_back(nowUs_);
    return true;
}

std::vector<int16_t> SimBackend::takeRecorded() {
    if (!recording_) return {};
    const auto heard = static_cast<size_t>((nowUs_ - recordingFromUs_) * clipRate / 1000000);
    std::vector<int16_t> samples;
    for (size_t i = recordedTaken_; i < heard; ++i) samples.push_back(i < input_.size() ? input_[i] : 0);
    recordedTaken_ = heard;
    return samples;
}

void SimBackend::stopRecording() {
    if (!recording_) return;
    recording_ = false;
    recordingEvents_.push_back(nowUs_);
}

uint8_t SimBackend::portRead(uint16_t address) {
    auto it = portValues_.find(address);
    return it == portValues_.end() ? 0xFF : it->second;
}

void SimBackend::portWrite(uint16_t address, uint8_t value) {
    portWrites_.push_back({now(), address, value, nowUs_});
    portValues_[address] = value;
}

Keyer* SimBackend::keyer(uint16_t) {
    if (!radioKeying_) return keyer_;
    return radio() ? radio()->keyer() : nullptr;
}

Radio* SimBackend::openRadio(std::string&) {
    radioOpened_ = radio_ != nullptr;
    return radio();
}

Cluster* SimBackend::openCluster(const ClusterSettings& settings, std::string& error) {
    clusterOpened_ = cluster_ != nullptr;
    if (cluster_) cluster_->opened(settings);
    else error = "The cluster node " + settings.address + " cannot be reached";
    return cluster();
}

Network* SimBackend::openNetwork(const NetworkSettings& settings, std::string& error) {
    networkOpened_ = network_ != nullptr;
    if (network_) network_->opened(settings);
    else error = "The station network " + settings.servers + " cannot be opened";
    return network();
}

uint16_t SimBackend::biosWord(int offset) {
    auto it = biosWords_.find(offset);
    return it == biosWords_.end() ? 0 : it->second;
}

}  // namespace platform
