#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace platform {
namespace {

using Status = DecodedKey::Status;

// Decodes a whole byte string as the backend does, long after the last byte arrived.
std::vector<int> keys(std::string_view bytes, KeyDecoderSettings settings = {}) {
    std::vector<int> out;
    std::string rest(bytes);
    while (!rest.empty()) {
        DecodedKey k = decodeKey(rest, 1000, settings);
        EXPECT_NE(k.status, Status::Partial);
        EXPECT_GT(k.length, 0u);
        if (k.status == Status::Complete) out.insert(out.end(), k.codes.begin(), k.codes.begin() + k.count);
        rest.erase(0, k.length);
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    const char* keys;  // the keys by their names
};

// The codes a program reads for keys given by their names.
std::vector<int> codesOf(std::string_view names) {
    std::vector<int> codes;
    for (Key k : keysNamed(names)) {
        if (k.extended) codes.push_back(0);
        codes.push_back(k.code);
    }
    return codes;
}

TEST(KeyDecoder, EveryKeyOfTheCommandLanguage) {
    const std::vector<Case> cases = {
        {"letters and digits", "aZ5/?", "a Z 5 / ?"},
        {"Enter", "\r", "Enter"},
        {"Ctrl+J is Ctrl+Enter", "\n", "Ctrl+Enter"},
        {"Ctrl+Enter kitty/tmux", "\x1b[13;5u", "Ctrl+Enter"},
        {"Ctrl+Enter modifyOtherKeys", "\x1b[27;5;13~", "Ctrl+Enter"},
        {"Tab", "\t", "Tab"},
        {"Shift+Tab", "\x1b[Z", "Shift+Tab"},
        {"Backspace (erase DEL)", "\x7f", "Backspace"},
        {"Ctrl+Backspace xterm", "\x08", "Ctrl+Backspace"},
        {"Ctrl+Backspace kitty", "\x1b[127;5u", "Ctrl+Backspace"},
        {"Ctrl keys", "\x03\x04\x13\x14\x15\x17\x19",
         "Ctrl+C Ctrl+D Ctrl+S Ctrl+T Ctrl+U Ctrl+W Ctrl+Y"},
        {"Ctrl+C kitty", "\x1b[99;5u", "Ctrl+C"},
        {"Esc kitty", "\x1b[27u", "Esc"},
        {"Alt+A ESC prefix",
         "\x1b"
         "a",
         "Alt+A"},
        {"Alt+Shift+A",
         "\x1b"
         "A",
         "Alt+A"},
        {"Alt+X, Alt+Q, Alt+M", "\x1bx\x1bq\x1bm", "Alt+X Alt+Q Alt+M"},
        {"Alt+A kitty", "\x1b[97;3u", "Alt+A"},
        {"Alt+0/1/9 ESC prefix",
         "\x1b"
         "0\x1b"
         "1\x1b"
         "9",
         "Alt+0 Alt+1 Alt+9"},
        {"F1..F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "F1 F2 F3 F4"},
        {"F5..F10", "\x1b[15~\x1b[17~\x1b[21~", "F5 F6 F10"},
        {"F11 F12", "\x1b[23~\x1b[24~", "F11 F12"},
        {"Alt+F1 F2", "\x1b[1;3P\x1b[1;3Q", "Alt+F1 Alt+F2"},
        {"Ctrl+F1 F2", "\x1b[1;5P\x1b[1;5Q", "Ctrl+F1 Ctrl+F2"},
        {"Ctrl+F1 konsole", "\x1bO5P", "Ctrl+F1"},
        {"Alt+F9 F10", "\x1b[20;3~\x1b[21;3~", "Alt+F9 Alt+F10"},
        {"Ctrl+F9 F10", "\x1b[20;5~\x1b[21;5~", "Ctrl+F9 Ctrl+F10"},
        {"Linux console F1 F5", "\x1b[[A\x1b[[E", "F1 F5"},
        {"arrows", "\x1b[A\x1b[D\x1b[C\x1b[B", "Up Left Right Down"},
        {"arrows SS3", "\x1bOA\x1bOB", "Up Down"},
        {"Home End xterm", "\x1b[H\x1b[F", "Home End"},
        {"Home End tmux", "\x1b[1~\x1b[4~", "Home End"},
        {"Home End rxvt", "\x1b[7~\x1b[8~", "Home End"},
        {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", "PgUp PgDn Ins Del"},
        {"Ctrl+Home End", "\x1b[1;5H\x1b[1;5F", "Ctrl+Home Ctrl+End"},
        {"Ctrl+PgUp PgDn Ins", "\x1b[5;5~\x1b[6;5~\x1b[2;5~", "Ctrl+PgUp Ctrl+PgDn Ctrl+Ins"},
        {"keypad Enter SS3", "\x1bOM", "Enter"},
    };
    for (const Case& c : cases) EXPECT_EQ(keys(c.bytes), codesOf(c.keys)) << c.name;
}

// Letters typed in a UTF-8 terminal are those letters in code page 437, never Alt keys; a
// letter the code page lacks is its base letters, and a sign it lacks gives no key at all.
TEST(KeyDecoder, Utf8LettersAreCharacters) {
    struct Letter {
        const char* utf8;
        std::vector<int> codes;
    };
    const Letter letters[] = {{"\xc3\xa4", {0x84}},  // ä
                              {"\xc3\xb6", {0x94}},  // ö
                              {"\xc3\xbc", {0x81}},  // ü
                              {"\xc3\xa5", {0x86}},  // å
                              {"\xc3\xa9", {0x82}},  // é
                              {"\xc3\x84", {0x8E}},  // Ä
                              {"\xc3\xb5", {'o'}},   // õ
                              {"\xc3\x95", {'O'}},   // Õ
                              {"\xc3\xb8", {'o'}},   // ø
                              {"\xc5\xa1", {'s'}},   // š
                              {"\xc5\xbd", {'Z'}},   // Ž
                              {"\xc4\x81", {'a'}},   // ā
                              {"\xc4\xb7", {'k'}},   // ķ
                              {"\xc5\xb3", {'u'}},   // ų
                              {"\xc4\x97", {'e'}},   // ė
                              {"\xc8\x9b", {'t'}},   // ț
                              {"\xc5\x92", {'O', 'E'}},  // Œ
                              {"\xe2\x82\xac", {}},   // €
                              {"\x1b[353u", {'s'}},   // š by the kitty protocol
                              {"\xc3\xa1", {0xA0}},  // á, once Alt+A
                              {"\xc2\xb0", {0xF8}}};  // °, once Alt+0
    for (const Letter& l : letters) EXPECT_EQ(keys(l.utf8), l.codes) << l.utf8;
}

TEST(KeyDecoder, BackspaceFollowsTheErasCharacter) {
    KeyDecoderSettings ctrlH{0x08, true};
    EXPECT_EQ(keys("\x08\x7f", ctrlH), codesOf("Backspace Ctrl+Backspace"));
}

TEST(KeyDecoder, EightBitAltInASingleByteLocale) {
    KeyDecoderSettings latin1{0x7F, false};
    EXPECT_EQ(keys("\xe1\xb0", latin1), codesOf("Alt+A Alt+0"));
    EXPECT_EQ(keys("\xf9\xb1\xb9\xe4", latin1), codesOf("Alt+Y Alt+1 Alt+9 Alt+D"));
    EXPECT_EQ(keys("\xfc", latin1), std::vector<int>{0x81});  // no Alt letter: Latin-1 ü
}

TEST(KeyDecoder, PartialSequencesWaitForMoreBytesUntilTheEscTimeout) {
    KeyDecoderSettings s;
    for (std::string prefix : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
        EXPECT_EQ(decodeKey(prefix, 0, s).status, Status::Partial) << prefix;
        EXPECT_EQ(decodeKey(prefix, escTimeoutMs - 1, s).status, Status::Partial) << prefix;
    }
    DecodedKey lone = decodeKey("\x1b", escTimeoutMs, s);
    EXPECT_EQ(lone.status, Status::Complete);
    EXPECT_EQ(lone.codes[0], keycode::esc);
    EXPECT_EQ(lone.length, 1u);
    DecodedKey cut = decodeKey("\x1b[1;", escTimeoutMs, s);  // a sequence that stopped
    EXPECT_EQ(cut.codes[0], keycode::esc);
    EXPECT_EQ(cut.length, 1u);
    EXPECT_EQ(decodeKey("\xc3", escTimeoutMs, s).status, Status::Invalid);
}

TEST(KeyDecoder, GarbageIsDroppedWholeAndWhatFollowsStillDecodes) {
    EXPECT_EQ(keys("\x1b[200~x"), (std::vector<int>{'x'}));  // unknown CSI key
    EXPECT_EQ(keys("\x1b[>0;1c" "a"), (std::vector<int>{'a'}));
    EXPECT_EQ(keys(std::string("\0b", 2)), (std::vector<int>{'b'}));
    EXPECT_EQ(keys("\xff" "c"), (std::vector<int>{'c'}));
    EXPECT_EQ(keys("\x1b\x1b[A"), codesOf("Esc Up"));
}

TEST(KeyDecoder, TerminalRepliesAreToldApart) {
    KeyDecoderSettings s;
    DecodedKey kitty = decodeKey("\x1b[?0u", 0, s);
    EXPECT_EQ(kitty.status, Status::Reply);
    EXPECT_EQ(kitty.reply, 'u');
    DecodedKey attributes = decodeKey("\x1b[?62;22c", 0, s);
    EXPECT_EQ(attributes.status, Status::Reply);
    EXPECT_EQ(attributes.reply, 'c');
    EXPECT_EQ(attributes.length, 9u);
}

}  // namespace
}  // namespace platform
