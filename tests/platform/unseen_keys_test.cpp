#include "platform/terminal/terminal_backend.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Whether the key the bytes make, long after the last of them, passes a too small window.
bool passes(const std::string& bytes) {
    DecodedKey key = decodeKey(bytes, 1000, {});
    EXPECT_EQ(key.length, bytes.size()) << bytes;
    return passesUnseen(key);
}

TEST(UnseenKeys, EscPassesInEveryFormATerminalSends) {
    EXPECT_TRUE(passes("\x1b"));
    EXPECT_TRUE(passes("\x1b[27u"));  // the kitty keyboard protocol
}

TEST(UnseenKeys, KeysThatSendOrTypeAreRefused) {
    for (const char* bytes : {"\x1b[21~", "\x1bOP", "\x1b[2~", "\r", "k", " ", "+", "\x7f",
                              "\x1b"
                              "a",
                              "\x1b[1;3P", "\x1b[A", "\x03"})
        EXPECT_FALSE(passes(bytes)) << bytes;
}

TEST(UnseenKeys, WhatIsNoKeyIsRefused) {
    DecodedKey partial = decodeKey("\x1b[2", 0, {});
    ASSERT_EQ(partial.status, DecodedKey::Status::Partial);
    EXPECT_FALSE(passesUnseen(partial));
    EXPECT_FALSE(passesUnseen(DecodedKey{}));
}

}  // namespace
}  // namespace platform
