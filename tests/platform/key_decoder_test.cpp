#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    std::vector<int> codes;
};

TEST(KeyDecoder, EveryKeyOfTheCommandLanguage) {
    const std::vector<Case> cases = {
        {"letters and digits", "aZ5/?", {'a', 'Z', '5', '/', '?'}},
        {"Enter", "\r", {13}},
        {"Ctrl+J is Ctrl+Enter", "\n", {10}},
        {"Ctrl+Enter kitty/tmux", "\x1b[13;5u", {10}},
        {"Ctrl+Enter modifyOtherKeys", "\x1b[27;5;13~", {10}},
        {"Tab", "\t", {9}},
        {"Shift+Tab", "\x1b[Z", {0, 15}},
        {"Backspace (erase DEL)", "\x7f", {8}},
        {"Ctrl+Backspace xterm", "\x08", {127}},
        {"Ctrl+Backspace kitty", "\x1b[127;5u", {127}},
        {"Ctrl keys", "\x03\x04\x13\x14\x15\x17\x19", {3, 4, 19, 20, 21, 23, 25}},
        {"Ctrl+C kitty", "\x1b[99;5u", {3}},
        {"Esc kitty", "\x1b[27u", {27}},
        {"Alt+A ESC prefix", "\x1b" "a", {0, 30}},
        {"Alt+Shift+A", "\x1b" "A", {0, 30}},
        {"Alt+X, Alt+Q, Alt+M", "\x1bx\x1bq\x1bm", {0, 45, 0, 16, 0, 50}},
        {"Alt+A kitty", "\x1b[97;3u", {0, 30}},
        {"Alt+A 8-bit UTF-8", "\xc3\xa1", {0, 30}},
        {"Alt+Y 8-bit UTF-8", "\xc3\xb9", {0, 21}},
        {"Alt+0/1/9 ESC prefix", "\x1b" "0\x1b" "1\x1b" "9", {0, 129, 0, 120, 0, 128}},
        {"Alt+0/1/9 8-bit", "\xc2\xb0\xc2\xb1\xc2\xb9", {0, 129, 0, 120, 0, 128}},
        {"F1..F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
        {"F5..F10", "\x1b[15~\x1b[17~\x1b[21~", {0, 63, 0, 64, 0, 68}},
        {"F11 F12", "\x1b[23~\x1b[24~", {0, 133, 0, 134}},
        {"Alt+F1 F2", "\x1b[1;3P\x1b[1;3Q", {0, 104, 0, 105}},
        {"Ctrl+F1 F2", "\x1b[1;5P\x1b[1;5Q", {0, 94, 0, 95}},
        {"Ctrl+F1 konsole", "\x1bO5P", {0, 94}},
        {"Alt+F9 F10", "\x1b[20;3~\x1b[21;3~", {0, 112, 0, 113}},
        {"Ctrl+F9 F10", "\x1b[20;5~\x1b[21;5~", {0, 102, 0, 103}},
        {"Linux console F1 F5", "\x1b[[A\x1b[[E", {0, 59, 0, 63}},
        {"arrows", "\x1b[A\x1b[D\x1b[C\x1b[B", {0, 72, 0, 75, 0, 77, 0, 80}},
        {"arrows SS3", "\x1bOA\x1bOB", {0, 72, 0, 80}},
        {"Home End xterm", "\x1b[H\x1b[F", {0, 71, 0, 79}},
        {"Home End tmux", "\x1b[1~\x1b[4~", {0, 71, 0, 79}},
        {"Home End rxvt", "\x1b[7~\x1b[8~", {0, 71, 0, 79}},
        {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {0, 73, 0, 81, 0, 82, 0, 83}},
        {"Ctrl+Home End", "\x1b[1;5H\x1b[1;5F", {0, 119, 0, 117}},
        {"Ctrl+PgUp PgDn Ins", "\x1b[5;5~\x1b[6;5~\x1b[2;5~", {0, 132, 0, 118, 0, 146}},
        {"keypad Enter SS3", "\x1bOM", {13}},
        {"code page 437 letter", "\xc3\xbc", {129}},  // ü
    };
    for (const Case& c : cases) EXPECT_EQ(keys(c.bytes), c.codes) << c.name;
}

TEST(KeyDecoder, BackspaceFollowsTheErasCharacter) {
    KeyDecoderSettings ctrlH{0x08, true};
    EXPECT_EQ(keys("\x08\x7f", ctrlH), (std::vector<int>{8, 127}));
}

TEST(KeyDecoder, EightBitAltInASingleByteLocale) {
    KeyDecoderSettings latin1{0x7F, false};
    EXPECT_EQ(keys("\xe1\xb0", latin1), (std::vector<int>{0, 30, 0, 129}));
}

TEST(KeyDecoder, PartialSequencesWaitForMoreBytesUntilTheEscTimeout) {
    KeyDecoderSettings s;
    for (std::string prefix : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
        EXPECT_EQ(decodeKey(prefix, 0, s).status, Status::Partial) << prefix;
        EXPECT_EQ(decodeKey(prefix, escTimeoutMs - 1, s).status, Status::Partial) << prefix;
    }
    DecodedKey lone = decodeKey("\x1b", escTimeoutMs, s);
    EXPECT_EQ(lone.status, Status::Complete);
    EXPECT_EQ(lone.codes[0], 27);
    EXPECT_EQ(lone.length, 1u);
    DecodedKey cut = decodeKey("\x1b[1;", escTimeoutMs, s);  // a sequence that stopped
    EXPECT_EQ(cut.codes[0], 27);
    EXPECT_EQ(cut.length, 1u);
    EXPECT_EQ(decodeKey("\xc3", escTimeoutMs, s).status, Status::Invalid);
}

TEST(KeyDecoder, GarbageIsDroppedWholeAndWhatFollowsStillDecodes) {
    EXPECT_EQ(keys("\x1b[200~x"), (std::vector<int>{'x'}));  // unknown CSI key
    EXPECT_EQ(keys("\x1b[>0;1c" "a"), (std::vector<int>{'a'}));
    EXPECT_EQ(keys(std::string("\0b", 2)), (std::vector<int>{'b'}));
    EXPECT_EQ(keys("\xff" "c"), (std::vector<int>{'c'}));
    EXPECT_EQ(keys("\x1b\x1b[A"), (std::vector<int>{27, 0, 72}));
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
