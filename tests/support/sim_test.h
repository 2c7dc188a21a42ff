#pragma once
// Base of the tests that call the logger's routines directly: a fresh contest state, the
// sim backend installed, and a fresh temporary folder as the current directory.
#include <gtest/gtest.h>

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
    TempFolder folder;
    platform::SimBackend sim;
};

}  // namespace test
