#pragma once
// The machine for a program run without a terminal (logconv on the command line): real
// delays, the clock and the files; no keys, no screen to show, no sound, no ports.
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "platform/platform.h"

namespace platform {

class HeadlessBackend : public Backend {
  public:
    bool keyAvailable() override { return false; }
    int readKey() override { throw std::runtime_error("no keyboard without a terminal"); }
    bool waitForKey(int ms) override {
        delay(ms);
        return false;
    }
    void delay(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    TimeOfDay timeOfDay() override {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        ::gmtime_r(&now, &tm);
        return {tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
    }
    Date date() override {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        ::gmtime_r(&now, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    void toneOn(int) override {}
    void toneOff() override {}
    uint8_t portRead(uint16_t) override { return 0; }
    void portWrite(uint16_t, uint8_t) override {}
    uint16_t biosWord(int) override { return 0; }
    long largestFreeBlock() override { return 1000000; }
};

}  // namespace platform
