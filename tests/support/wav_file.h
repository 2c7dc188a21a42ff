#pragma once
// A 16-bit WAV file written for a test or a benchmark: the voice keyer's files.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test {

// `samples` interleaved, `channels` to a frame.
inline void writeWav16(const std::string& name, const std::vector<int16_t>& samples, int rate = 48000,
                       int channels = 1) {
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    put(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);  // PCM
    put(wav, static_cast<uint32_t>(channels), 2);
    put(wav, static_cast<uint32_t>(rate), 4);
    put(wav, static_cast<uint32_t>(rate * 2 * channels), 4);
    put(wav, static_cast<uint32_t>(2 * channels), 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, dataBytes, 4);
    for (int16_t s : samples) put(wav, static_cast<uint16_t>(s), 2);
    std::ofstream(name, std::ios::binary) << wav;
}

// A tone of `hz` at half the full scale, `count` samples at 48 kHz.
inline std::vector<int16_t> toneSamples(double hz, size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(16000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000));
    return samples;
}

}  // namespace test
