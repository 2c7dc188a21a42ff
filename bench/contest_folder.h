#pragma once
// A folder with the shipped DXCC.lst and Texts.lst, 7000 station-list entries and a
// 5000-contact log
// (kept also as ORIGINAL.LOG), and the logger's state ready to read them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/prefix_table.h"
#include "logger/state/contest_state.h"
#include "logger/training/station_list.h"
#include "platform/sim/sim_backend.h"

namespace bench_folder {

using namespace tavrix;

inline platform::SimBackend sim;

inline void makeFolder() {
    static bool made = false;
    if (made) return;
    made = true;
    auto folder = std::filesystem::temp_directory_path() / "tavrix-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    for (const char* name : {"DXCC.lst", "Texts.lst"})
        std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/" + name, name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream stations("STNS.LST", std::ios::binary);
    for (int i = 0; i < 7000; ++i) stations << "S" << i << "X\r\n";
    std::ofstream log("DL1ABC.LOG", std::ios::binary);
    log << "START-OF-LOG: 2.0\r\nCALLSIGN: DL1ABC\r\nCATEGORY: SO-MIX (A)\r\nNAME: Jo\r\nADDRESS: Street\r\n";
    const char* prefixes[] = {"OH", "DL", "LY", "SM", "K", "JA", "ES", "YL", "UA", "G"};
    for (int i = 1; i <= 5000; ++i) {
        char line[128];
        std::string call = std::string(prefixes[i % 10]) + std::to_string(i % 9 + 1) + "A" +
                           std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
        std::snprintf(
            line, sizeof line,
            "QSO:  3500 CW 2007-05-19 1205 DL1ABC        599 %-4d   %-12s  599 005    1      ",
            i % 10000, call.c_str());
        log << line << "\r\n";
    }
    log.close();  // every line on disk before the copy
    std::filesystem::copy_file("DL1ABC.LOG", "ORIGINAL.LOG",
                               std::filesystem::copy_options::overwrite_existing);
}

inline void prepareState() {
    resetContestState();
    platform::installBackend(&sim);
    state.ownCall = "DL1ABC";
    state.ownCallPadded = "DL1ABC      ";
    loadPrefixTable();
    loadStationList();
    analyseOwnCall();
}

}  // namespace bench_folder
