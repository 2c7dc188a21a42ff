#pragma once
// Runs the logger on the sim backend in a fresh temporary folder: a key script in, the
// screen, the files, the tones and the port writes out.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logger/app/tavrix.h"
#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/temp_folder.h"

namespace test {

namespace scan = tavrix::scan;
namespace keycode = tavrix::keycode;

// The text of a screen row from column `from`, without trailing blanks.
inline std::string rowOf(const platform::TextScreen& screen, int r, int from = 1, int length = 80) {
    std::string text = screen.text(from, r, length);
    return text.erase(text.find_last_not_of(' ') + 1);
}
// QSO lines of `count` distinct stations on 3.5 CW, each worth 10 points, as a long log holds them.
inline std::string manyContactLines(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) {
        char line[100];
        std::snprintf(line, sizeof line,
                      "QSO:  3500 CW 2026-05-16 1206 DL1ABC        599 %03d    K%dA%-9d 599 005   10      \r\n",
                      i % 1000, i % 10, i);
        lines += line;
    }
    return lines;
}
// The contact lines of a Cabrillo log, 87 characters each.
inline std::vector<std::string> qsoLines(const std::string& log) {
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = log.find("QSO: ", at)) != std::string::npos) {
        lines.push_back(log.substr(at, 87));
        at += 87;
    }
    return lines;
}

// The beeps of refused keys: 770 Hz tones.
inline int beeps(const platform::SimBackend& sim) {
    int n = 0;
    for (const auto& tone : sim.tones()) n += tone.hz == 770;
    return n;
}

// A row of the set-up form: columns 4..77.
inline std::string formRowOf(const platform::TextScreen& screen, int r) {
    return rowOf(screen, r, 4, 74);
}

// A first start that takes every default up to the contact cycle: OPERATING, or the
// logging mode `loggingDowns` entries further down (1 WRITELOG, 2 TRAINING); COM1;
// serial 001; no speed check. Later keys come 100 ms after, so none is typed ahead.
inline void scriptToOperating(platform::SimBackend& sim, int loggingDowns = 0) {
    sim.type(" dl1abc\ry\rJo\r\rStreet\r\r");
    for (int i = 0; i < loggingDowns; ++i) sim.extended(scan::down);
    sim.type("\r");
    if (loggingDowns != 1) sim.type("\r").type("n");
    sim.after(100);
}

struct TavrixRun {
    TempFolder folder;
    platform::SimBackend sim;
    int exitCode = -1;
    bool scriptEnded = false;  // the program was still waiting for keys

    // The folder holds the shipped prefix table and messages, as the ready folder does.
    TavrixRun() {
        tavrix::resetContestState();
        installDataFile("DXCC.lst");
        installDataFile("Texts.lst");
    }

    // A new run of the program in the same folder.
    void restart() {
        tavrix::resetContestState();
        sim = platform::SimBackend();
        exitCode = -1;
        scriptEnded = false;
    }

    // Copies a shipped data file into the folder.
    static void installDataFile(const std::string& name) {
        std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/" + name, name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Runs the program until it ends or waits for a key the script does not have.
    void run() {
        try {
            exitCode = platform::runProgram(sim, "tavrix", tavrix::runTavrix);
        } catch (const platform::ScriptEnd&) {
            scriptEnded = true;
        }
    }

    std::string row(int r, int from = 1, int length = 80) const {
        return rowOf(sim.screen(), r, from, length);
    }
    std::string formRow(int r) const { return formRowOf(sim.screen(), r); }
    std::string formRow(const std::string& snapshot, int r) const {
        return formRowOf(sim.snapshotOf(snapshot), r);
    }
    const platform::Cell& cell(int column, int r) const { return sim.screen().cell(column, r); }

    static void writeFile(const std::string& name, const std::string& contents) {
        std::ofstream(name, std::ios::binary) << contents;
    }
    static void appendFile(const std::string& name, const std::string& contents) {
        std::ofstream(name, std::ios::binary | std::ios::app) << contents;
    }
    static std::string golden(const std::string& name) {
        return readFile(std::string(TAVRIX_SOURCE_DIR) + "/tests/scenario/golden/" + name);
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace test
