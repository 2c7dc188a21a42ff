#pragma once
// The fifteen stored CW messages and the sender that keys them.
#include <string_view>

namespace tavrix {

// Loads the fifteen CW messages from Texts.lst.
void loadMessages();
// Expands and keys a message text; with `poll`, keys typed meanwhile are handled.
void sendMessage(std::string_view text, bool poll);
// Sends stored message k (1..15), polling.
void sendStoredMessage(int k);

}  // namespace tavrix
