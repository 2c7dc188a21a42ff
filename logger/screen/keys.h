#pragma once
// Keys as the logic reads them: a character code, or an extended key's PC BIOS scan code.

namespace tavrix {

namespace keycode {
constexpr int ctrlEnter = 10;
constexpr int enter = 13;
constexpr int tab = 9;
constexpr int backspace = 8;
constexpr int esc = 27;
constexpr int ctrlBackspace = 127;
}  // namespace keycode

namespace scan {
constexpr int shiftTab = 15;
constexpr int altQ = 16;
constexpr int altX = 45;
constexpr int home = 71;
constexpr int up = 72;
constexpr int pgUp = 73;
constexpr int left = 75;
constexpr int right = 77;
constexpr int end = 79;
constexpr int down = 80;
constexpr int pgDn = 81;
constexpr int ins = 82;
constexpr int del = 83;
constexpr int ctrlEnd = 117;
constexpr int ctrlPgDn = 118;
constexpr int ctrlHome = 119;
constexpr int ctrlPgUp = 132;
}  // namespace scan

struct Key {
    int code = 0;
    bool extended = false;
    bool is(int character) const { return !extended && code == character; }
    bool isScan(int scanCode) const { return extended && code == scanCode; }
};

// Reads one key, both codes of an extended key.
Key nextKey();
// Letters a..z become A..Z; every other code stays.
int upperCase(int code);
inline Key upperCase(Key key) { return key.extended ? key : Key{upperCase(key.code), false}; }

}  // namespace tavrix
