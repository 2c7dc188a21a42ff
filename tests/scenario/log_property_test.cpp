// Random sessions of contacts, log edits, deletes and undeletes: the program never ends,
// every QSO line is 87 columns, and the log on disk is the in-memory log written out.
#include <gtest/gtest.h>

#include <random>

#include "logger/log/cabrillo_log.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::logBook;

// One random step of the operator, as key names and typed text.
class Operator {
  public:
    explicit Operator(unsigned seed) : random_(seed) {}

    void step(platform::SimBackend& sim) {
        const int kind = below(10);
        if (kind < 5) {
            contact(sim);
        } else if (kind < 8) {
            edit(sim);
        } else {
            sim.keys(pick({"Ctrl+Y", "Alt+Y", "Ctrl+U", "Alt+U", "Alt+B", "Alt+V"}));
        }
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <size_t N>
    const char* pick(const char* const (&names)[N]) {
        return names[below(static_cast<int>(N))];
    }
    const char* pick(std::initializer_list<const char*> names) {
        return names.begin()[below(static_cast<int>(names.size()))];
    }

    // A callsign from a small pool, so that dupes and shared areas come up.
    void contact(platform::SimBackend& sim) {
        static constexpr const char* calls[] = {"LY2AA", "ES1AB",  "YL2XY", "OH2BH",    "DL1XX",
                                                "QQ1AA", "UA9ABC", "RA?AB", "K1ABC/OH", "JA1A"};
        sim.type(pick(calls)).keys("Space").type(std::to_string(below(1200)));
        sim.keys(pick({"Ctrl+Enter", "+"}));
    }

    // The log editor with random moves and characters, left by a random leaving key.
    void edit(platform::SimBackend& sim) {
        static constexpr const char* keys[] = {
            "Up",    "Down",      "PgUp",     "PgDn",  "Home",      "End", "Left",
            "Right", "Ctrl+Home", "Ctrl+End", "Space", "Backspace", "Del", "Ctrl+Y",
            "Alt+Y", "1",         "4",        "7",     ".",         "/",   "C",
            "P",     "A",         "Z",        "?",     "0"};
        sim.keys(pick({"Up", "Alt+E"}));
        for (int n = below(12); n > 0; --n) sim.keys(pick(keys));
        sim.keys(pick({"Esc", "Enter", "Alt+E"}));
    }

    std::mt19937 random_;
};

TEST(LogProperty, RandomSessionsKeepTheLogWhole) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        TavrixRun t;
        scriptToOperating(t.sim);
        t.sim.keys("Alt+M");  // SSB: nothing is keyed, so no step waits for the sending
        Operator op(seed);
        for (int i = 0; i < 300; ++i) op.step(t.sim);
        t.run();
        ASSERT_TRUE(t.scriptEnded) << "the program ended with " << t.exitCode;

        const std::string log = TavrixRun::readFile("DL1ABC.LOG");
        std::vector<std::string> onDisk;
        size_t at = 0, end;
        while ((end = log.find("\r\n", at)) != std::string::npos) {
            const std::string line = log.substr(at, end - at);
            if (line.rfind("QSO:", 0) == 0) onDisk.push_back(line);
            at = end + 2;
        }
        std::vector<std::string> inMemory;
        for (const tavrix::QsoRecord& record : logBook().records())
            inMemory.push_back(tavrix::qsoLine(record));
        for (const std::string& line : onDisk) EXPECT_EQ(line.size(), 87u) << line;
        EXPECT_EQ(onDisk, inMemory);
        EXPECT_EQ(logBook().count(), static_cast<int>(logBook().records().size()));
        EXPECT_GT(logBook().count(), 10);
    }
}

}  // namespace
