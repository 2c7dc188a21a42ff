#include "platform/keys.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

// The names of the key vocabulary stand for the PC's character codes and BIOS scan codes.
TEST(Keys, NamesStandForThePcCodes) {
    struct Case {
        const char* name;
        int code;
        bool extended;
    };
    const Case cases[] = {
        {"Backspace", 8, false},
        {"Tab", 9, false},
        {"Ctrl+Enter", 10, false},
        {"Enter", 13, false},
        {"Esc", 27, false},
        {"Space", 32, false},
        {"Ctrl+Backspace", 127, false},
        {"Ctrl+C", 3, false},
        {"Ctrl+D", 4, false},
        {"Ctrl+S", 19, false},
        {"Ctrl+T", 20, false},
        {"Ctrl+U", 21, false},
        {"Ctrl+W", 23, false},
        {"Ctrl+Y", 25, false},
        {"x", 'x', false},
        {"/", '/', false},
        {"Shift+Tab", 15, true},
        {"Alt+Q", 16, true},
        {"Alt+W", 17, true},
        {"Alt+E", 18, true},
        {"Alt+P", 25, true},
        {"Alt+A", 30, true},
        {"Alt+L", 38, true},
        {"Alt+Z", 44, true},
        {"Alt+X", 45, true},
        {"Alt+M", 50, true},
        {"F1", 59, true},
        {"F10", 68, true},
        {"Home", 71, true},
        {"Up", 72, true},
        {"PgUp", 73, true},
        {"Left", 75, true},
        {"Right", 77, true},
        {"End", 79, true},
        {"Down", 80, true},
        {"PgDn", 81, true},
        {"Ins", 82, true},
        {"Del", 83, true},
        {"Shift+F1", 84, true},
        {"Ctrl+F1", 94, true},
        {"Ctrl+F10", 103, true},
        {"Alt+F1", 104, true},
        {"Alt+F9", 112, true},
        {"Alt+F10", 113, true},
        {"Ctrl+End", 117, true},
        {"Ctrl+PgDn", 118, true},
        {"Ctrl+Home", 119, true},
        {"Alt+1", 120, true},
        {"Alt+9", 128, true},
        {"Alt+0", 129, true},
        {"Ctrl+PgUp", 132, true},
        {"F11", 133, true},
        {"F12", 134, true},
        {"Ctrl+Ins", 146, true},
        {"Alt+Ins", 162, true},
    };
    for (const Case& c : cases) {
        const std::optional<Key> key = keyNamed(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(*key, (Key{c.code, c.extended})) << c.name;
        EXPECT_EQ(keyNamed(keyName(*key)), key) << c.name;  // the name read back is the same key
    }
}

TEST(Keys, AScriptOfNamesAndItsErrors) {
    EXPECT_EQ(keysNamed("Alt+E Up X  Esc"),
              (std::vector<Key>{
                  {scan::altE, true}, {scan::up, true}, {'X', false}, {keycode::esc, false}}));
    EXPECT_TRUE(keysNamed("").empty());
    for (const char* wrong : {"Alt+", "F13", "Ctrl+F0", "Hyper+A", "Ups", "Alt+F1x"}) {
        EXPECT_FALSE(keyNamed(wrong).has_value()) << wrong;
        EXPECT_THROW(keysNamed(std::string("Up ") + wrong), std::invalid_argument) << wrong;
    }
}

}  // namespace
}  // namespace platform
