#include "platform/sound_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sndfile.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/run_time_library.h"

namespace platform {
namespace {

struct SndfileLibrary {
    decltype(&sf_open_fd) openFd = nullptr;
    decltype(&sf_readf_double) readf = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) strerror = nullptr;
};

// Opened at the first file, once; none when the library is not installed.
const SndfileLibrary* sndfileLibrary() {
    static const SndfileLibrary library = [] {
        SndfileLibrary l;
        if (void* so = openLibrary("libsndfile.so.1")) {
            bindFunction(so, "sf_open_fd", l.openFd);
            bindFunction(so, "sf_readf_double", l.readf);
            bindFunction(so, "sf_close", l.close);
            bindFunction(so, "sf_strerror", l.strerror);
        }
        return l;
    }();
    const SndfileLibrary& l = library;
    return l.openFd && l.readf && l.close && l.strerror ? &library : nullptr;
}

// The entry of `folder` ("" the current one) named `name` without regard to case, the
// exact name first; the name as given when none matches.
std::string findEntry(const std::string& folder, const std::string& name) {
    const std::string prefix = folder.empty() ? "" : folder == "/" ? "/" : folder + "/";
    const std::string exact = prefix + name;
    struct stat st {};
    if (::lstat(exact.c_str(), &st) == 0 || name == "." || name == "..") return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return exact;
    std::string found = exact;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = prefix + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Each part of a path found without regard to case ("voice/f1.wav" finds "Voice/F1.WAV");
// a plain name as resolveName finds it.
std::string resolvePath(const std::string& path) {
    if (path.find('/') == std::string::npos) return resolveName(path);
    std::string found = path[0] == '/' ? "/" : "";
    size_t from = 0;
    while (from < path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(from, slash - from);
        from = slash + 1;
        if (!part.empty()) found = findEntry(found, part);
    }
    return found;
}

// Mono samples at `rate` brought to clipRate by linear interpolation between neighbours.
std::vector<int16_t> toClipRate(const std::vector<double>& mono, int rate) {
    std::vector<int16_t> out;
    if (mono.empty() || rate <= 0) return out;
    const long long frames = static_cast<long long>(mono.size()) * clipRate / rate;
    out.reserve(static_cast<size_t>(frames));
    for (long long i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * rate / clipRate;
        const size_t before = static_cast<size_t>(at);
        const size_t after = std::min(before + 1, mono.size() - 1);
        const double fraction = at - static_cast<double>(before);
        const double value = mono[before] + (mono[after] - mono[before]) * fraction;
        out.push_back(static_cast<int16_t>(std::clamp(std::lround(value * 32768.0), -32768L, 32767L)));
    }
    return out;
}

}  // namespace

bool loadSoundFile(const std::string& path, std::vector<int16_t>& samples, std::string& error) {
    samples.clear();
    const std::string name = resolvePath(path);
    const std::string shown = visibleText(path);
    if (Backend* b = installedBackend()) {
        if (int code = b->fileOperation("open", name, "read")) {
            error = shown + ": " + fileErrorText(code);
            return false;
        }
    }
    // Opened without waiting for a writer, and given to the library only once it is known
    // to be a regular file: the one checked is the one read.
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = shown + ": " + (errno == ENOENT ? std::string("no such file") : fileErrorText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = shown + ": not a regular file";
        return false;
    }
    const SndfileLibrary* sf = sndfileLibrary();
    if (!sf) {
        ::close(fd);
        error = shown + ": cannot be played, libsndfile (libsndfile.so.1) is not installed";
        return false;
    }
    SF_INFO info{};
    SNDFILE* file = sf->openFd(fd, SFM_READ, &info, SF_TRUE);  // closes fd, opened or not
    if (!file) {
        error = shown + ": not a sound file (" + sf->strerror(nullptr) + ")";
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf->close(file);
        error = shown + ": not a sound file (no channels or no rate)";
        return false;
    }
    if (info.frames > static_cast<sf_count_t>(info.samplerate) * longestClipSeconds) {
        sf->close(file);
        error = shown + ": longer than " + std::to_string(longestClipSeconds / 60) + " minutes";
        return false;
    }
    // Read a block at a time and mixed down: the mean of the channels.
    const int channels = info.channels;
    constexpr sf_count_t blockFrames = 4096;
    std::vector<double> block(static_cast<size_t>(blockFrames * channels));
    std::vector<double> mono;
    mono.reserve(info.frames > 0 ? static_cast<size_t>(info.frames) : 0);
    const size_t most = static_cast<size_t>(info.samplerate) * longestClipSeconds;
    for (;;) {
        const sf_count_t got = sf->readf(file, block.data(), blockFrames);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) sum += block[static_cast<size_t>(f * channels + c)];
            mono.push_back(sum / channels);
        }
        if (mono.size() > most) break;
    }
    sf->close(file);
    if (mono.size() > most) mono.resize(most);
    samples = toClipRate(mono, info.samplerate);
    return true;
}

namespace {

std::string wavBytes(const std::vector<int16_t>& samples) {
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    put(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);  // PCM
    put(wav, 1, 2);  // one channel
    put(wav, clipRate, 4);
    put(wav, clipRate * 2, 4);
    put(wav, 2, 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, dataBytes, 4);
    for (int16_t s : samples) put(wav, static_cast<uint16_t>(s), 2);
    return wav;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeSoundFile(const std::string& path, const std::vector<int16_t>& samples, std::string& error) {
    const std::string name = resolvePath(path);
    const std::string shown = visibleText(path);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = shown + ": not a regular file";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    std::error_code made;
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    if (made) {
        error = shown + ": " + made.message();
        return false;
    }
    const std::string fresh = name + ".new";
    ::unlink(fresh.c_str());  // a leftover of a write that was cut off
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = shown + ": " + fileErrorText(errno);
        return false;
    }
    const bool written = writeAll(fd, wavBytes(samples)) && ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), name.c_str()) != 0) {
        error = shown + ": " + fileErrorText(written ? errno : code);
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
