#include "platform/terminal/key_decoder.h"

#include <cctype>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform {
namespace {

using Status = DecodedKey::Status;

// Modifier bits of the xterm forms (parameter - 1).
constexpr int shiftBit = 1, altBit = 2, ctrlBit = 4;

DecodedKey character(int code, size_t length) {
    DecodedKey k{Status::Complete, length, {code, 0}, 1};
    return k;
}
DecodedKey extended(int scan, size_t length) {
    DecodedKey k{Status::Complete, length, {0, scan}, 2};
    return k;
}
DecodedKey invalid(size_t length) { return DecodedKey{Status::Invalid, length}; }
DecodedKey partial() { return DecodedKey{Status::Partial, 0}; }

// A code point as the code page 437 character; a letter the code page lacks as its base
// letters (õ as o, Œ as O E); anything else as nothing.
DecodedKey cp437Character(char32_t cp, size_t length) {
    if (int code = unicodeToCp437(cp); code >= 0) return character(code, length);
    const std::string_view base = baseLetters(cp);
    if (base.empty()) return invalid(length);
    DecodedKey k = character(static_cast<unsigned char>(base[0]), length);
    if (base.size() > 1) k.codes[k.count++] = static_cast<unsigned char>(base[1]);
    return k;
}

// Alt with a printable character: letters, digits, "-" and "=" have scan codes.
DecodedKey altCharacter(int c, size_t length) {
    if (std::isalpha(c)) return extended(scan::altLetter(static_cast<char>(c)), length);
    if (c == '0') return extended(scan::alt0, length);
    if (c >= '1' && c <= '9') return extended(scan::alt1 + c - '1', length);
    if (c == '-') return extended(scan::altMinus, length);
    if (c == '=') return extended(scan::altEquals, length);
    return invalid(length);
}

DecodedKey functionKey(int n, int mods, size_t length) {
    if (n >= 11) {
        int first = mods & ctrlBit    ? scan::ctrlF11
                    : mods & altBit   ? scan::altF11
                    : mods & shiftBit ? scan::shiftF11
                                      : scan::f11;
        return extended(first + n - 11, length);
    }
    int base = mods & ctrlBit    ? scan::ctrlF1
               : mods & altBit   ? scan::altF1
               : mods & shiftBit ? scan::shiftF1
                                 : scan::f1;
    return extended(base + n - 1, length);
}

enum class Cursor { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del };

DecodedKey cursorKey(Cursor key, int mods, size_t length) {
    struct Scans {
        int plain, ctrl, alt;
    };
    static constexpr Scans table[] = {
        {scan::home, scan::ctrlHome, scan::altHome},    {scan::up, scan::ctrlUp, scan::altUp},
        {scan::pgUp, scan::ctrlPgUp, scan::altPgUp},    {scan::left, scan::ctrlLeft, scan::altLeft},
        {scan::right, scan::ctrlRight, scan::altRight}, {scan::end, scan::ctrlEnd, scan::altEnd},
        {scan::down, scan::ctrlDown, scan::altDown},    {scan::pgDn, scan::ctrlPgDn, scan::altPgDn},
        {scan::ins, scan::ctrlIns, scan::altIns},       {scan::del, scan::ctrlDel, scan::altDel}};
    const Scans& s = table[static_cast<int>(key)];
    return extended(mods & ctrlBit ? s.ctrl : mods & altBit ? s.alt : s.plain, length);
}

// A key given by its code point and modifiers (modifyOtherKeys and the kitty protocol).
DecodedKey codePointKey(long k, int mods, size_t length) {
    bool ctrl = mods & ctrlBit, alt = mods & altBit, shift = mods & shiftBit;
    switch (k) {
        case 13:
        case 57414:  // keypad Enter
            return ctrl  ? character(keycode::ctrlEnter, length)
                   : alt ? extended(scan::altEnter, length)
                         : character(keycode::enter, length);
        case 9:
            return shift  ? extended(scan::shiftTab, length)
                   : ctrl ? extended(scan::ctrlTab, length)
                   : alt  ? extended(scan::altTab, length)
                          : character(keycode::tab, length);
        case 8:
        case 127:
            return ctrl  ? character(keycode::ctrlBackspace, length)
                   : alt ? extended(scan::altBackspace, length)
                         : character(keycode::backspace, length);
        case 27: return alt ? extended(scan::altEsc, length) : character(keycode::esc, length);
        default: break;
    }
    if (k >= 32 && k < 127) {
        int c = static_cast<int>(k);
        if (alt) return altCharacter(c, length);
        if (ctrl && std::isalpha(c)) return character(c & 0x1F, length);
        if (ctrl && c >= '[' && c <= '_') return character(c & 0x1F, length);
        if (ctrl) return invalid(length);
        return character(c, length);
    }
    if (k >= 128 && k < 0x110000 && !ctrl && !alt)
        return cp437Character(static_cast<char32_t>(k), length);
    return invalid(length);
}

struct Parameters {
    long value[4] = {-1, -1, -1, -1};  // -1: not given
    int count = 0;
    char prefix = 0;                   // "<", "=", ">" or "?" before the numbers
};

Parameters parseParameters(std::string_view text) {
    Parameters p;
    if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
        p.prefix = text[0];
        text.remove_prefix(1);
    }
    bool inSub = false;  // kitty sub-parameters after ":" are not needed
    p.count = 1;
    for (char c : text) {
        if (c == ';') {
            if (p.count < 4) ++p.count;
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub && p.count <= 4) {
            long& v = p.value[p.count - 1];
            v = (v < 0 ? 0 : v) * 10 + (c - '0');
            if (v > 10000000) v = 10000000;
        }
    }
    return p;
}

int modifiers(long parameter) { return parameter > 1 ? static_cast<int>(parameter - 1) : 0; }

DecodedKey tildeKey(const Parameters& p, size_t length) {
    int mods = modifiers(p.value[1]);
    switch (p.value[0]) {
        case 1:
        case 7: return cursorKey(Cursor::Home, mods, length);
        case 2: return cursorKey(Cursor::Ins, mods, length);
        case 3: return cursorKey(Cursor::Del, mods, length);
        case 4:
        case 8: return cursorKey(Cursor::End, mods, length);
        case 5: return cursorKey(Cursor::PgUp, mods, length);
        case 6: return cursorKey(Cursor::PgDn, mods, length);
        case 11: case 12: case 13: case 14: case 15:
            return functionKey(static_cast<int>(p.value[0] - 10), mods, length);
        case 17: case 18: case 19: case 20: case 21:
            return functionKey(static_cast<int>(p.value[0] - 11), mods, length);
        case 23:
        case 24: return functionKey(static_cast<int>(p.value[0] - 12), mods, length);
        case 27: return codePointKey(p.value[2], modifiers(p.value[1]), length);
        default: return invalid(length);
    }
}

// The final letters shared by CSI and SS3: cursor keys and F1..F4.
DecodedKey letterKey(char final, int mods, size_t length) {
    switch (final) {
        case 'A': return cursorKey(Cursor::Up, mods, length);
        case 'B': return cursorKey(Cursor::Down, mods, length);
        case 'C': return cursorKey(Cursor::Right, mods, length);
        case 'D': return cursorKey(Cursor::Left, mods, length);
        case 'H': return cursorKey(Cursor::Home, mods, length);
        case 'F': return cursorKey(Cursor::End, mods, length);
        case 'P': case 'Q': case 'R': case 'S': return functionKey(final - 'P' + 1, mods, length);
        default: return invalid(length);
    }
}

DecodedKey controlSequence(std::string_view bytes, bool timedOut) {
    // bytes starts with ESC [
    if (bytes.size() >= 3 && bytes[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
        if (bytes.size() < 4) return timedOut ? character(keycode::esc, 1) : partial();
        char c = bytes[3];
        return c >= 'A' && c <= 'E' ? functionKey(c - 'A' + 1, 0, 4) : invalid(4);
    }
    size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    size_t paramEnd = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i == bytes.size()) return timedOut ? character(keycode::esc, 1) : partial();
    char final = bytes[i];
    size_t length = i + 1;
    if (final < 0x40 || final > 0x7E) return invalid(i);
    Parameters p = parseParameters(bytes.substr(2, paramEnd - 2));
    if (p.prefix == '?' && (final == 'u' || final == 'c'))
        return DecodedKey{Status::Reply, length, {}, 0, final};
    if (p.prefix != 0 || paramEnd != i) return invalid(length);
    switch (final) {
        case '~': return tildeKey(p, length);
        case 'u': return codePointKey(p.value[0], modifiers(p.value[1]), length);
        case 'Z': return extended(scan::shiftTab, length);
        default: return letterKey(final, modifiers(p.value[1]), length);
    }
}

DecodedKey singleShift(std::string_view bytes, bool timedOut) {
    // bytes starts with ESC O; konsole puts a modifier digit before the letter
    size_t i = 2;
    int mods = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        mods = modifiers(bytes[i] - '0');
        ++i;
    }
    if (i == bytes.size()) return timedOut ? character(keycode::esc, 1) : partial();
    char final = bytes[i];
    size_t length = i + 1;
    if (final == 'M') return character(keycode::enter, length);
    if (final >= 'j' && final <= 'y') return character("*+,-./0123456789"[final - 'j'], length);
    return letterKey(final, mods, length);
}

DecodedKey escapeSequence(std::string_view bytes, bool timedOut) {
    if (bytes.size() == 1) return timedOut ? character(keycode::esc, 1) : partial();
    unsigned char next = static_cast<unsigned char>(bytes[1]);
    if (next == '[') return controlSequence(bytes, timedOut);
    if (next == 'O') {
        if (bytes.size() == 2 && timedOut) return altCharacter('O', 2);
        return singleShift(bytes, timedOut);
    }
    if (next == 0x7F || next == 0x08) return extended(scan::altBackspace, 2);
    if (next == 0x0D) return extended(scan::altEnter, 2);
    if (next >= 0x20 && next < 0x7F) return altCharacter(next, 2);
    return character(keycode::esc, 1);
}

// A raw byte from a terminal whose locale is not UTF-8: 8-bit Alt for letters and digits
// (the byte with its high bit set), else the Latin-1 character in code page 437.
DecodedKey eightBitCharacter(unsigned char b) {
    if ((b >= 0xC1 && b <= 0xDA) || (b >= 0xE1 && b <= 0xFA) || (b >= 0xB0 && b <= 0xB9) ||
        b == 0xAD || b == 0xBD)
        return altCharacter(b - 0x80, 1);
    return cp437Character(b, 1);
}

DecodedKey utf8Character(std::string_view bytes, bool timedOut) {
    unsigned char lead = static_cast<unsigned char>(bytes[0]);
    size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (need == 0 || lead > 0xF4) return invalid(1);
    char32_t cp = lead & (0x3F >> (need - 1));
    for (size_t i = 1; i < need; ++i) {
        if (i >= bytes.size()) return timedOut ? invalid(i) : partial();
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) return invalid(i);
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < 0x80) return invalid(need);
    return cp437Character(cp, need);  // a letter typed in UTF-8 is that letter, never an Alt key
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, int msSinceLastByte, const KeyDecoderSettings& settings) {
    if (bytes.empty()) return partial();
    bool timedOut = msSinceLastByte >= escTimeoutMs;
    unsigned char b = static_cast<unsigned char>(bytes[0]);
    if (b == 0x1B) return escapeSequence(bytes, timedOut);
    if (b == 0x7F || b == 0x08)
        return character(b == settings.eraseCharacter ? keycode::backspace : keycode::ctrlBackspace,
                         1);
    if (b == 0) return invalid(1);
    if (b < 0x80) return character(b, 1);
    if (settings.utf8) return utf8Character(bytes, timedOut);
    return eightBitCharacter(b);
}

}  // namespace platform
