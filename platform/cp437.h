#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of each code page 437 character, control-code glyphs included.
char32_t cp437ToUnicode(uint8_t code);

// The code page 437 character of a code point, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

// The base letters of a Latin letter with a mark: "o" for õ, "s" for š, "ss" for ß, "AE"
// for Æ. Empty for anything else, ASCII included.
std::string_view baseLetters(char32_t codePoint);

// The ASCII form of a code page 437 string: each letter beyond ASCII as its base letters,
// any other character beyond ASCII left out.
std::string asciiText(std::string_view text);

// UTF-8 text of a code page 437 string (for tests and for the terminal renderer).
std::string cp437ToUtf8(std::string_view text);

// Append the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace platform
