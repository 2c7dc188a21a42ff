#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Cp437, LettersWithMarksHaveTheirBaseLetters) {
    struct Case {
        char32_t codePoint;
        std::string_view base;
    };
    const Case cases[] = {
        {U'õ', "o"},  {U'Õ', "O"},  {U'š', "s"},  {U'Š', "S"}, {U'ā', "a"}, {U'č', "c"},
        {U'ē', "e"},  {U'ģ', "g"},  {U'ī', "i"},  {U'ķ', "k"}, {U'ļ', "l"}, {U'ņ', "n"},
        {U'ž', "z"},  {U'Ž', "Z"},  {U'ą', "a"},  {U'ę', "e"}, {U'ė', "e"}, {U'į', "i"},
        {U'ų', "u"},  {U'ū', "u"},  {U'Ł', "L"},  {U'ø', "o"}, {U'À', "A"}, {U'ÿ', "y"},
        {U'ß', "ss"}, {U'Æ', "AE"}, {U'œ', "oe"}, {U'ș', "s"}, {U'Ț', "T"}, {U'ſ', "s"},
        {U'a', ""},   {U'×', ""},   {U'÷', ""},   {U'ƀ', ""},  {U'€', ""},  {U'α', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(baseLetters(c.codePoint), c.base) << static_cast<unsigned>(c.codePoint);
}

TEST(Cp437, AsciiTextKeepsBaseLettersAndLeavesOutOtherCharacters) {
    struct Case {
        std::string cp437, ascii;
    };
    const Case cases[] = {
        {"J\x94rg M\x81ller", "Jorg Muller"},  // ö ü
        {"Stra\xE1"
         "e",
         "Strasse"},                        // ß
        {"\x8E\x99\x9A\x90\x80", "AOUEC"},  // Ä Ö Ü É Ç
        {"\x92\x91\xA4\x98", "AEaeny"},     // Æ æ ñ ÿ
        {"\xC4\xB3\x9C\xF8 x", " x"},       // ─ │ £ °
        {"plain, ASCII: 1-2", "plain, ASCII: 1-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(asciiText(c.cp437), c.ascii) << c.ascii;
}

TEST(Cp437, AsciiTextOfEveryCharacterIsAscii) {
    for (int code = 0; code < 256; ++code)
        for (char c : asciiText(std::string(1, static_cast<char>(code))))
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << code;
}

}  // namespace
}  // namespace platform
