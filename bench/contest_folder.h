#pragma once
// A folder as a real start has it: the shipped DXCC.lst, Texts.lst and STNS.LST, and a log
// of 5000 contacts of distinct callsigns but 50 dupes among the first 2000 (kept also as
// ORIGINAL.LOG); and the logger's state ready to read them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/prefix_table.h"
#include "logger/screen/setup_screens.h"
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
    for (const char* name : {"DXCC.lst", "Texts.lst", "STNS.LST"})
        std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/" + name, name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream log("DL1ABC.LOG", std::ios::binary);
    log << "START-OF-LOG: 2.0\r\nCALLSIGN: DL1ABC\r\nCATEGORY: SO-MIX (A)\r\nNAME: Jo\r\nADDRESS: Street\r\n";
    const char* prefixes[] = {"OH", "DL", "LY", "SM", "K", "JA", "ES", "YL", "UA", "G"};
    for (int i = 1; i <= 5000; ++i) {
        char line[128];
        const int n = i <= 2000 && i % 40 == 0 ? i - 20 : i;  // every 40th of the first 2000 again
        std::string call = std::string(prefixes[n % 10]) + std::to_string(n % 9 + 1) + "A" +
                           std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(n);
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

constexpr int shippedStations = 3083;  // the lines of the shipped STNS.LST
constexpr int dupesInLog = 50;

// The regenerated log is what a real start makes of the folder: the station list and the
// contacts in the worked table, the dupes found. Empty when it is, else what is not.
inline std::string regenerationMismatch() {
    int dupes = 0;
    for (const QsoRecord& r : logBook().records()) dupes += r.points.str() == " -";
    if (logBook().count() != 5000) return "the log did not hold 5000 contacts";
    if (tally().workedTable().size() < static_cast<size_t>(shippedStations) + 2000)
        return "the contacts did not go into the worked table";
    if (dupes != dupesInLog)
        return "found " + std::to_string(dupes) + " dupes, not " + std::to_string(dupesInLog);
    return {};
}

inline void prepareState() {
    resetContestState();
    platform::installBackend(&sim);
    sim.type("dl1abc\r");  // the station screen
    stationScreen();
    loadPrefixTable();
    loadStationList();
    analyseOwnCall();
}

}  // namespace bench_folder
