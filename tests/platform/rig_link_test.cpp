// The radio link against Hamlib's dummy rig (model 1), which needs no device.
#include "platform/terminal/rig_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(RigLink, SettingsThatCannotBeUsedAreRefusedWithAReason) {
    for (const char* settings : {"", "port=/dev/ttyUSB0", "model=abc", "model=1 speed",
                                 "model=999999", "model=1 no_such_setting=3"}) {
        std::string error;
        EXPECT_EQ(platform::RigLink::open(settings, error), nullptr) << settings;
        EXPECT_NE(error.find("TAVRIX_RIG"), std::string::npos) << settings;
    }
}

TEST(RigLink, ReadsAndTunesTheRadio) {
    std::string error;
    auto link = platform::RigLink::open("model=1", error);
    ASSERT_NE(link, nullptr) << error;
    link->tune(14025000);
    // The thread reads the radio a few times a second; a slow machine gets ten seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<platform::RadioReading> reading;
    while (std::chrono::steady_clock::now() < until) {
        reading = link->reading();
        if (reading && reading->frequencyHz == 14025000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->frequencyHz, 14025000);
    EXPECT_TRUE(link->tried());

    // Tuned again: the reading says the new frequency at once, and no reading taken before
    // the tuning brings the old one back.
    link->tune(7025000);
    for (int i = 0; i < 50; ++i) {
        reading = link->reading();
        ASSERT_TRUE(reading.has_value());
        ASSERT_EQ(reading->frequencyHz, 7025000) << "after " << i * 10 << " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace
