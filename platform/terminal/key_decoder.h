#pragma once
// Turns the bytes a terminal sends into the PC key scheme: a character code, or 0 followed
// by a PC BIOS scan code. A pure function of the bytes and of the time since the last one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A lone Esc, or the start of a sequence that stops, is taken after this much silence.
constexpr int escTimeoutMs = 25;

struct KeyDecoderSettings {
    uint8_t eraseCharacter = 0x7F;  // the terminal's erase character: that byte is Backspace
    bool utf8 = true;               // bytes from 0x80 up are UTF-8, else single Latin-1 bytes
};

struct DecodedKey {
    enum class Status {
        Complete,  // `length` bytes make the key in `codes`
        Partial,   // the bytes may become a key: wait for more (or for the timeout)
        Invalid,   // `length` bytes make nothing the logic knows: drop them
        Reply,     // `length` bytes are a terminal's answer to a query, named by `reply`
    };
    Status status = Status::Invalid;
    size_t length = 0;
    std::array<int, 2> codes{};
    int count = 0;
    char reply = 0;  // 'u': keyboard-protocol flags, 'c': device attributes
};

DecodedKey decodeKey(std::string_view bytes, int msSinceLastByte, const KeyDecoderSettings& settings);

}  // namespace platform
