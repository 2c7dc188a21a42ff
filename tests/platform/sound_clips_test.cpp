// The terminal's voice clips on a real sound server: run by tests/terminal/sound_clips_test.sh,
// which starts a private PulseAudio server with a null sink, records its monitor into the
// file TAVRIX_TEST_RECORDING names, and points PULSE_SERVER at it; skipped without it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/sound.h"

namespace platform {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int rate = 48000;
constexpr int window = rate / 100;  // 10 ms

std::vector<int16_t> sine(int hz, int ms) {
    std::vector<int16_t> out(static_cast<size_t>(rate / 1000 * ms));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * pi * hz * static_cast<double>(i) / rate)));
    return out;
}

std::vector<int16_t> recording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

// The power of one frequency in a window (Goertzel).
double power(const int16_t* x, int n, int hz) {
    const double k = 2 * std::cos(2 * pi * hz / rate);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
        const double s = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The recording as one letter per 10 ms: the index in `tones` of the tone that fills the
// window (as a letter from 'a'), '.' for silence or a mixture.
std::string tonesHeard(const std::vector<int16_t>& samples, const std::vector<int>& tones) {
    std::string heard;
    for (size_t at = 0; at + window <= samples.size(); at += window) {
        std::vector<double> p;
        double total = 0;
        for (int hz : tones) total += p.emplace_back(power(&samples[at], window, hz));
        char c = '.';
        for (size_t t = 0; t < p.size(); ++t)
            if (p[t] > 0.95 * total && p[t] > 1e12) c = static_cast<char>('a' + t);
        heard += c;
    }
    return heard;
}

// Letters in order with their run lengths, silence dropped: "aaa..bb" is {a:3, b:2}.
std::vector<std::pair<char, int>> runs(const std::string& heard) {
    std::vector<std::pair<char, int>> out;
    for (char c : heard) {
        if (c == '.') continue;
        if (out.empty() || out.back().first != c) out.push_back({c, 0});
        ++out.back().second;
    }
    return out;
}

bool waitUntilQuiet(Sound& sound, std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (sound.playing() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !sound.playing();
}

TEST(SoundClips, QueuedClipsSoundInOrderAndAStopCutsThem) {
    const char* file = std::getenv("TAVRIX_TEST_RECORDING");
    if (!file) GTEST_SKIP() << "run by tests/terminal/sound_clips_test.sh";
    Sound sound;
    std::string notice;
    sound.start("pulse", notice);
    ASSERT_EQ(notice, "");
    EXPECT_FALSE(sound.playing());

    // Two clips queued at once: the 1 kHz one, then the 500 Hz one right after it.
    sound.playSamples(sine(1000, 300));
    sound.playSamples(sine(500, 300));
    EXPECT_TRUE(sound.playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(sound.playing());
    ASSERT_TRUE(waitUntilQuiet(sound, std::chrono::seconds(3)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // A clip of 2 s stopped after 200 ms, the one queued after it never sounds.
    const auto handed = std::chrono::steady_clock::now();
    sound.playSamples(sine(750, 2000));
    sound.playSamples(sine(1000, 300));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sound.stopPlaying();
    // What sounds after the stop is what the device already held: some 60 ms.
    const auto windowsBeforeStop = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - handed).count() / 10;
    EXPECT_FALSE(sound.playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the recorder catches up
    EXPECT_EQ(sound.takeNotice(), "");
    sound.stop();

    const std::string heard = tonesHeard(recording(file), {1000, 500, 750});
    const auto order = runs(heard);
    ASSERT_EQ(order.size(), 3u) << heard;
    EXPECT_EQ(order[0].first, 'a') << heard;
    EXPECT_NEAR(order[0].second, 30, 2) << heard;
    EXPECT_EQ(order[1].first, 'b') << heard;
    EXPECT_NEAR(order[1].second, 30, 2) << heard;
    EXPECT_LE(heard.find('b') - heard.rfind('a', heard.find('b')), 2u)
        << "a gap between the queued clips: " << heard;
    EXPECT_EQ(order[2].first, 'c') << heard;
    EXPECT_GE(order[2].second, 5) << heard;
    EXPECT_LE(order[2].second, windowsBeforeStop + 10) << "the stop did not cut the clip: " << heard;
}

}  // namespace
}  // namespace platform
