#pragma once
// What the fuzz targets share: a folder of their own as the current directory, the sim
// backend installed, a fresh contest state with the shipped prefix table.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "logger/log/cabrillo_log.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/prefix_table.h"
#include "logger/screen/setup_screens.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"

namespace fuzz {

inline platform::SimBackend& freshRun() {
    // The folder goes with the process (libFuzzer ends with exit()).
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tavrix-fuzz-" + std::to_string(::getpid()));
        Folder() {
            std::filesystem::create_directories(path);
            std::filesystem::current_path(path);
            std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/DXCC.lst", "DXCC.lst",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    static platform::SimBackend sim;
    sim = platform::SimBackend();
    platform::installBackend(&sim);
    tavrix::resetContestState();
    return sim;
}

// DL1ABC typed on the station screen, and the prefix table read.
inline void loadStation(platform::SimBackend& sim) {
    sim.type("dl1abc\r");
    tavrix::stationScreen();
    tavrix::loadPrefixTable();
    tavrix::analyseOwnCall();
}

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void writeFile(const std::string& name, std::string_view contents) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << contents;
}

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a text, split at LF with a CR before it dropped, as the logger reads them.
inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The log on disk is the in-memory log written out: one 87-column QSO line per record.
inline bool logIsTheInMemoryLog(const std::vector<tavrix::QsoRecord>& list, bool firstWordOfCall) {
    std::vector<std::string> onDisk;
    for (const std::string& line : linesOf(readFile("DL1ABC.LOG")))
        if (line.rfind("QSO:", 0) == 0) onDisk.push_back(line);
    if (onDisk.size() != list.size()) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        tavrix::QsoRecord written = list[i];
        if (firstWordOfCall) written.call = written.call.word();
        if (onDisk[i].size() != 87 || onDisk[i] != tavrix::qsoLine(written)) return false;
    }
    return true;
}

}  // namespace fuzz
