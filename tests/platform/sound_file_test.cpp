#include "platform/sound_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

constexpr double pi = 3.14159265358979323846;

enum class Format { unsigned8, int16, int24, float32 };

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A WAV file of `frames` frames, each channel's sample (-1 to 1) given by `signal`.
void writeWav(const std::string& name, int rate, int channels, Format format, int frames,
              const std::function<double(int channel, double seconds)>& signal) {
    const int bytes = format == Format::unsigned8 ? 1 : format == Format::int16 ? 2 : format == Format::int24 ? 3 : 4;
    std::string data;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const double v = signal(c, static_cast<double>(f) / rate);
            switch (format) {
                case Format::unsigned8: put(data, static_cast<uint32_t>(std::lround(v * 127) + 128), 1); break;
                case Format::int16: put(data, static_cast<uint32_t>(std::lround(v * 32767)), 2); break;
                case Format::int24: put(data, static_cast<uint32_t>(std::lround(v * 8388607)), 3); break;
                case Format::float32: {
                    float x = static_cast<float>(v);
                    uint32_t bits;
                    std::memcpy(&bits, &x, 4);
                    put(data, bits, 4);
                    break;
                }
            }
        }
    }
    std::string wav = "RIFF";
    put(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, format == Format::float32 ? 3 : 1, 2);
    put(wav, static_cast<uint32_t>(channels), 2);
    put(wav, static_cast<uint32_t>(rate), 4);
    put(wav, static_cast<uint32_t>(rate * channels * bytes), 4);
    put(wav, static_cast<uint32_t>(channels * bytes), 2);
    put(wav, static_cast<uint32_t>(8 * bytes), 2);
    wav += "data";
    put(wav, static_cast<uint32_t>(data.size()), 4);
    wav += data;
    std::ofstream(name, std::ios::binary) << wav;
}

double sine(double hz, double amplitude, double t) { return amplitude * std::sin(2 * pi * hz * t); }

// Every common rate and sample format comes out at 48 kHz, mono, as the signal the file
// holds (the channels' mean), each sample where its time puts it.
TEST(SoundFile, AnyRateAndFormatBecomes48kHzMono) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        int rate, channels;
        Format format;
        double seconds;
        std::function<double(int, double)> signal;
        std::function<double(double)> expected;  // the mono signal
        double tolerance;                        // of full scale
    };
    const Case cases[] = {
        {"8k-8bit-mono.wav", 8000, 1, Format::unsigned8, 0.25,
         [](int, double t) { return sine(200, 0.5, t); }, [](double t) { return sine(200, 0.5, t); }, 0.012},
        {"44k1-16bit-stereo.wav", 44100, 2, Format::int16, 0.2,
         [](int c, double t) { return c == 0 ? sine(1000, 0.6, t) : sine(1000, -0.2, t); },
         [](double t) { return sine(1000, 0.2, t); }, 0.004},
        {"48k-float.wav", 48000, 1, Format::float32, 0.1,
         [](int, double t) { return -0.9 + 18 * t; }, [](double t) { return -0.9 + 18 * t; }, 0.0002},
        {"96k-24bit.wav", 96000, 1, Format::int24, 0.1,
         [](int, double t) { return sine(1000, 0.7, t); }, [](double t) { return sine(1000, 0.7, t); }, 0.0005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = static_cast<int>(std::lround(c.seconds * c.rate));
        writeWav(c.name, c.rate, c.channels, c.format, frames, c.signal);
        std::vector<int16_t> samples;
        std::string error;
        ASSERT_TRUE(loadSoundFile(c.name, samples, error)) << error;
        EXPECT_EQ(error, "");
        EXPECT_NEAR(static_cast<double>(samples.size()), c.seconds * clipRate, 1.0);
        double worst = 0;
        size_t worstAt = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / clipRate;
            if (t > static_cast<double>(frames - 1) / c.rate) break;  // past the last sample
            const double off = std::abs(samples[i] / 32768.0 - c.expected(t));
            if (off > worst) worst = off, worstAt = i;
        }
        EXPECT_LE(worst, c.tolerance) << "at sample " << worstAt;
    }
}

TEST(SoundFile, NamesAreFoundWithoutRegardToCase) {
    test::TempFolder folder;
    std::filesystem::create_directory("Voice");
    writeWav("Voice/F1.WAV", 48000, 1, Format::int16, 480, [](int, double) { return 0.25; });
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(loadSoundFile("voice/f1.wav", samples, error)) << error;
    ASSERT_EQ(samples.size(), 480u);
    EXPECT_NEAR(samples[100], 0.25 * 32767, 1);
}

// What is not a sound file is refused with its name and why, and never waited on.
TEST(SoundFile, WhatIsNoSoundFileIsRefusedNamingIt) {
    test::TempFolder folder;
    std::filesystem::create_directory("voice");
    std::ofstream("voice/F2.wav") << "CQ TEST DL1ABC\n";
    std::ofstream("voice/F3.wav");
    ASSERT_EQ(::mkfifo("voice/F4.wav", 0644), 0);
    std::filesystem::create_directory("voice/F5.wav");
    struct Case {
        const char* path;
        const char* errorStart;
    };
    const Case cases[] = {
        {"voice/F1.wav", "voice/F1.wav: no such file"},
        {"missing/F1.wav", "missing/F1.wav: no such file"},
        {"voice/F2.wav", "voice/F2.wav: not a sound file ("},
        {"voice/F3.wav", "voice/F3.wav: not a sound file ("},
        {"voice/F4.wav", "voice/F4.wav: not a regular file"},
        {"voice/F5.wav", "voice/F5.wav: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<int16_t> samples{1, 2, 3};
        std::string error;
        EXPECT_FALSE(loadSoundFile(c.path, samples, error));
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
        EXPECT_TRUE(samples.empty());
    }
}

// Run by tests/terminal/no_sndfile_test.sh with a libsndfile.so.1 that has none of the
// library's functions first on LD_LIBRARY_PATH; skipped without it.
TEST(SoundFileWithoutLibrary, SaysTheLibraryIsMissing) {
    if (!std::getenv("TAVRIX_TEST_NO_SNDFILE")) GTEST_SKIP() << "run by tests/terminal/no_sndfile_test.sh";
    test::TempFolder folder;
    std::filesystem::create_directory("voice");
    writeWav("voice/F1.wav", 48000, 1, Format::int16, 480, [](int, double) { return 0.25; });
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"voice/F1.wav", "voice/F1.wav: cannot be played, libsndfile (libsndfile.so.1) is not installed"},
        {"voice/F2.wav", "voice/F2.wav: no such file"},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> samples;
        std::string error;
        EXPECT_FALSE(loadSoundFile(c.path, samples, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace platform
