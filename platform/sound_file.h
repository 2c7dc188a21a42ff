#pragma once
// Sound files for the voice keyer: a WAV file (or any other file libsndfile reads) of any
// common rate, sample format and channel count, as 48 kHz mono 16-bit samples, which is
// what the sound device plays. libsndfile is opened at run time: the logger runs without it,
// and only the voice messages then say that it is missing.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The rate every clip is played at.
constexpr int clipRate = 48000;
// A longer file is refused, so that no file can fill the memory.
constexpr long longestClipSeconds = 300;

// Reads `path` (each part of it found without regard to case, as the files layer finds
// names) into `samples`: mixed down to one channel and brought to clipRate. False with
// `error` naming the file when it is missing, not a regular file, not sound, too long, or
// cannot be read because libsndfile is not installed. A FIFO or a device under the name is
// never opened for reading, so nothing here waits on one.
bool loadSoundFile(const std::string& path, std::vector<int16_t>& samples, std::string& error);

// Writes `samples` (clipRate, mono) to `path` as a 16-bit WAV file, found as loadSoundFile
// finds it, its folder made when missing. The file is written beside it and then put in its
// place, so that an old file stays whole until the new one is. False with `error` naming
// the file when it cannot be written or is there as something else than a regular file.
bool writeSoundFile(const std::string& path, const std::vector<int16_t>& samples, std::string& error);

}  // namespace platform
