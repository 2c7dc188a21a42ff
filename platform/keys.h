#pragma once
// The one key vocabulary of both programs and their tests. A key is a character code, or
// an extended key: 0 and then its PC BIOS scan code on the next read. Every key the
// programs know has a name here ("Alt+E", "Up", "Esc", "Ctrl+Enter", "F1"), and a script of
// names ("Alt+E Up X Esc") becomes keys through the name table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Character codes.
namespace keycode {
constexpr int ctrlC = 3;
constexpr int ctrlD = 4;
constexpr int ctrlG = 7;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int ctrlEnter = 10;  // also Ctrl+J
constexpr int enter = 13;
constexpr int ctrlR = 18;
constexpr int ctrlS = 19;
constexpr int ctrlT = 20;
constexpr int ctrlU = 21;
constexpr int ctrlW = 23;
constexpr int ctrlY = 25;
constexpr int esc = 27;
constexpr int ctrlBackspace = 127;
}  // namespace keycode

// PC BIOS scan codes of the extended keys.
namespace scan {
constexpr int altEsc = 1;
constexpr int altBackspace = 14;
constexpr int shiftTab = 15;
constexpr int altQ = 16, altW = 17, altE = 18, altR = 19, altT = 20, altY = 21, altU = 22,
              altI = 23, altO = 24, altP = 25;
constexpr int altEnter = 28;
constexpr int altA = 30, altS = 31, altD = 32, altF = 33, altG = 34, altH = 35, altJ = 36,
              altK = 37, altL = 38;
constexpr int altZ = 44, altX = 45, altC = 46, altV = 47, altB = 48, altN = 49, altM = 50;
constexpr int f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67,
              f10 = 68;
constexpr int home = 71, up = 72, pgUp = 73, left = 75, right = 77, end = 79, down = 80, pgDn = 81,
              ins = 82, del = 83;
constexpr int shiftF1 = 84;                                           // Shift+F1..F10: 84..93
constexpr int ctrlF1 = 94, ctrlF2 = 95, ctrlF9 = 102, ctrlF10 = 103;  // Ctrl+F1..F10: 94..103
constexpr int altF1 = 104, altF2 = 105, altF9 = 112, altF10 = 113;    // Alt+F1..F10: 104..113
constexpr int ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117, ctrlPgDn = 118, ctrlHome = 119;
constexpr int alt1 = 120, alt9 = 128, alt0 = 129, altMinus = 130,
              altEquals = 131;  // Alt+1..9: 120..128
constexpr int ctrlPgUp = 132;
constexpr int f11 = 133, f12 = 134, shiftF11 = 135, shiftF12 = 136, ctrlF11 = 137, ctrlF12 = 138,
              altF11 = 139, altF12 = 140;
constexpr int ctrlUp = 141, ctrlDown = 145, ctrlIns = 146, ctrlDel = 147, ctrlTab = 148;
constexpr int altHome = 151, altUp = 152, altPgUp = 153, altLeft = 155, altRight = 157,
              altEnd = 159, altDown = 160, altPgDn = 161, altIns = 162, altDel = 163;
constexpr int altTab = 165;

// F1..F12.
constexpr int function(int n) { return n <= 10 ? f1 + n - 1 : f11 + n - 11; }
// Alt with a letter A..Z (either case); 0 for any other character.
int altLetter(char letter);
}  // namespace scan

struct Key {
    int code = 0;
    bool extended = false;
    bool is(int character) const { return !extended && code == character; }
    bool isScan(int scanCode) const { return extended && code == scanCode; }
    bool operator==(const Key&) const = default;
};

// Reads one key, both codes of an extended key.
Key nextKey();
// Letters a..z become A..Z; every other code stays.
constexpr int upperCase(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }
constexpr Key upperCase(Key key) { return key.extended ? key : Key{upperCase(key.code), false}; }

// The key a name stands for: a named key ("Esc", "Alt+E", "Ctrl+PgUp", "F10", "Space"), or
// a single character standing for itself ("x", "5", "/"). None for an unknown name.
std::optional<Key> keyNamed(std::string_view name);
// The keys of a script of names separated by blanks; an unknown name throws
// std::invalid_argument naming it.
std::vector<Key> keysNamed(std::string_view names);
// The name of a key, as the table gives it.
std::string keyName(Key key);

}  // namespace platform
