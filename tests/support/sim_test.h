#pragma once
// Base of the tests that call the logger's routines directly: a fresh contest state, the
// sim backend installed, and a fresh temporary folder as the current directory. The parts
// are set up through their own operations: the settings from a TAVRIX.INI, the entry line
// by its character keys.
#include <gtest/gtest.h>

#include <fstream>
#include <string_view>

#include "logger/screen/entry_line.h"
#include "logger/state/configuration.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/temp_folder.h"

namespace test {

class SimTest : public ::testing::Test {
protected:
    SimTest() {
        tavrix::resetContestState();
        platform::installBackend(&sim);
    }
    // The settings of a TAVRIX.INI with these lines, as the start-up reads them.
    static void readSettings(std::string_view contents) {
        std::ofstream("TAVRIX.INI", std::ios::binary) << contents;
        tavrix::readConfiguration();
    }
    // The characters typed on the entry line, each through its key handler.
    static void typeOnEntryLine(std::string_view text) {
        if (!tavrix::display().keyHandlerTable['A']) tavrix::buildKeyHandlerTable();
        for (char c : text) tavrix::handleEntryKey(platform::Key{static_cast<unsigned char>(c), false});
    }
    // The callsign field emptied with Backspace, then the callsign typed.
    static void retypeCall(std::string_view call) {
        typeOnEntryLine("");
        while (!tavrix::entry().line.callField.empty()) typeOnEntryLine("\b");
        typeOnEntryLine(call);
    }
    // A contact with the callsign on the band and mode, at the time.
    static tavrix::QsoRecord contactOn(int band, tavrix::Mode mode, std::string_view call,
                                       std::string_view time = "1200") {
        tavrix::QsoRecord contact;
        contact.band = tavrix::bandOf(band).label;
        contact.mode = tavrix::modeLabel(mode);
        contact.time = time;
        contact.call = call;
        return contact;
    }
    TempFolder folder;
    platform::SimBackend sim;
};

}  // namespace test
