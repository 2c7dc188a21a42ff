/*
 * Translates between key names and key codes in both directions, and joins the two reads of an
 * extended key into one value. A script is cut at blanks by keysNamed, and each piece goes through
 * keyNamed, which tries the name table, then single characters, then the Ctrl and Alt rules, and
 * last the F-keys. keyName tries the same table first and then runs the same rules backwards, by
 * search, so a scan code changed in the header is followed both ways. Apart from that constant
 * table nothing is kept between calls.
 */
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <stdexcept>

#include "platform/platform.h"

namespace platform {
namespace {

// One row serves both directions, so names and keys must each stay unique: the first match wins.
// Names are compared exactly, so "esc" is not found.
struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr Key character(int code) { return {code, false}; }
constexpr Key extended(int code) { return {code, true}; }

// The keys with names of their own; letters with Alt and the F-key families follow rules.
constexpr NamedKey namedKeys[] = {
    {"Backspace", character(keycode::backspace)},
    {"Tab", character(keycode::tab)},
    {"Ctrl+Enter", character(keycode::ctrlEnter)},
    {"Enter", character(keycode::enter)},
    {"Esc", character(keycode::esc)},
    {"Space", character(' ')},
    {"Ctrl+Backspace", character(keycode::ctrlBackspace)},
    {"Alt+Esc", extended(scan::altEsc)},
    {"Alt+Backspace", extended(scan::altBackspace)},
    {"Shift+Tab", extended(scan::shiftTab)},
    {"Alt+Enter", extended(scan::altEnter)},
    {"Home", extended(scan::home)},
    {"Up", extended(scan::up)},
    {"PgUp", extended(scan::pgUp)},
    {"Left", extended(scan::left)},
    {"Right", extended(scan::right)},
    {"End", extended(scan::end)},
    {"Down", extended(scan::down)},
    {"PgDn", extended(scan::pgDn)},
    {"Ins", extended(scan::ins)},
    {"Del", extended(scan::del)},
    {"Ctrl+Left", extended(scan::ctrlLeft)},
    {"Ctrl+Right", extended(scan::ctrlRight)},
    {"Ctrl+End", extended(scan::ctrlEnd)},
    {"Ctrl+PgDn", extended(scan::ctrlPgDn)},
    {"Ctrl+Home", extended(scan::ctrlHome)},
    {"Alt+-", extended(scan::altMinus)},
    {"Alt+=", extended(scan::altEquals)},
    {"Ctrl+PgUp", extended(scan::ctrlPgUp)},
    {"Ctrl+Up", extended(scan::ctrlUp)},
    {"Ctrl+Down", extended(scan::ctrlDown)},
    {"Ctrl+Ins", extended(scan::ctrlIns)},
    {"Ctrl+Del", extended(scan::ctrlDel)},
    {"Ctrl+Tab", extended(scan::ctrlTab)},
    {"Alt+Home", extended(scan::altHome)},
    {"Alt+Up", extended(scan::altUp)},
    {"Alt+PgUp", extended(scan::altPgUp)},
    {"Alt+Left", extended(scan::altLeft)},
    {"Alt+Right", extended(scan::altRight)},
    {"Alt+End", extended(scan::altEnd)},
    {"Alt+Down", extended(scan::altDown)},
    {"Alt+PgDn", extended(scan::altPgDn)},
    {"Alt+Ins", extended(scan::altIns)},
    {"Alt+Del", extended(scan::altDel)},
    {"Alt+Tab", extended(scan::altTab)},
};

// F1..F12 with a modifier ("", "Shift+", "Ctrl+", "Alt+"): the scan code, or 0.
int functionKeyScan(std::string_view modifier, int n) {
    if (n < 1 || n > 12) return 0;
    if (modifier.empty()) return scan::function(n);
    // F11 and F12 do not continue the codes of F1 to F10, so each family needs two starting
    // points: Shift+F10 is 84 + 9 = 93, but Shift+F11 is 135.
    struct Family {
        std::string_view modifier;
        int first, eleventh;
    };
    static constexpr Family families[] = {{"Shift+", scan::shiftF1, scan::shiftF11},
                                          {"Ctrl+", scan::ctrlF1, scan::ctrlF11},
                                          {"Alt+", scan::altF1, scan::altF11}};
    for (const Family& f : families)
        if (f.modifier == modifier) return n <= 10 ? f.first + n - 1 : f.eleventh + n - 11;
    return 0;
}

// "F7", "Ctrl+F10": the F-key a name stands for.
std::optional<Key> functionKeyNamed(std::string_view name) {
    // What stands before the last F is the modifier, its plus sign included: "Ctrl+F10" splits
    // into "Ctrl+" and "10".
    const size_t f = name.rfind('F');
    if (f == std::string_view::npos || f + 1 >= name.size()) return std::nullopt;
    const std::string_view digits = name.substr(f + 1);
    // With one or two digits assured, std::stoi below can neither throw nor overflow; "F0" and
    // "F13" pass here and are turned down by functionKeyScan.
    if (digits.size() > 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
        (digits.size() == 2 && !std::isdigit(static_cast<unsigned char>(digits[1]))))
        return std::nullopt;
    const int scanCode = functionKeyScan(name.substr(0, f), std::stoi(std::string(digits)));
    if (scanCode == 0) return std::nullopt;
    return extended(scanCode);
}

}  // namespace

int scan::altLetter(char letter) {
    // Scan codes run on along each keyboard row, so the place in the row is the offset: E is third
    // in the first row, 16 + 2 = 18. The order of letters within a row must not change.
    static constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int firstScan[] = {altQ, altA, altZ};
    const char upper = static_cast<char>(upperCase(letter));
    for (int r = 0; r < 3; ++r) {
        size_t at = rows[r].find(upper);
        if (at != std::string_view::npos) return firstScan[r] + static_cast<int>(at);
    }
    return 0;
}

Key nextKey() {
    int code = readKey();
    // A zero only announces an extended key; the second read must follow, or its scan code would
    // later pass for a character.
    if (code != 0) return {code, false};
    return {readKey(), true};
}

std::optional<Key> keyNamed(std::string_view name) {
    for (const NamedKey& named : namedKeys)
        if (named.name == name) return named.key;
    if (name.size() == 1) return character(static_cast<unsigned char>(name[0]));
    // The low five bits of a capital letter are its control code: C is 0x43, giving 3.
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl+" &&
        std::isalpha(static_cast<unsigned char>(name[5])))
        return character(upperCase(name[5]) & 0x1F);
    if (name.size() == 5 && name.substr(0, 4) == "Alt+") {
        const char c = name[4];
        if (int letter = scan::altLetter(c); letter != 0) return extended(letter);
        if (c == '0') return extended(scan::alt0);
        if (c >= '1' && c <= '9') return extended(scan::alt1 + c - '1');
    }
    return functionKeyNamed(name);
}

std::vector<Key> keysNamed(std::string_view names) {
    std::vector<Key> keys;
    size_t at = 0;
    while ((at = names.find_first_not_of(' ', at)) != std::string_view::npos) {
        // For the last name find gives npos, the largest size_t, so the minimum is the end of the
        // script.
        const size_t end = std::min(names.size(), names.find(' ', at));
        const std::string_view name = names.substr(at, end - at);
        std::optional<Key> key = keyNamed(name);
        if (!key) throw std::invalid_argument("no key is named \"" + std::string(name) + "\"");
        keys.push_back(*key);
        at = end;
    }
    return keys;
}

std::string keyName(Key key) {
    // The table goes first so that code 9 is called "Tab" and not "Ctrl+I".
    for (const NamedKey& named : namedKeys)
        if (named.key == key) return std::string(named.name);
    if (!key.extended) {
        if (key.code >= 1 && key.code <= 26)
            return std::string("Ctrl+") + static_cast<char>('A' + key.code - 1);
        return std::string(1, static_cast<char>(key.code));
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        if (scan::altLetter(c) == key.code) return std::string("Alt+") + c;
    for (int n = 0; n <= 9; ++n)
        if ((n == 0 ? scan::alt0 : scan::alt1 + n - 1) == key.code)
            return "Alt+" + std::to_string(n);
    for (std::string_view modifier : {"", "Shift+", "Ctrl+", "Alt+"})
        for (int n = 1; n <= 12; ++n)
            if (functionKeyScan(modifier, n) == key.code)
                return std::string(modifier) + "F" + std::to_string(n);
    // A fallback for display; keyNamed does not turn it back into a key.
    return "scan " + std::to_string(key.code);
}

}  // namespace platform
