#pragma once
// The fifteen stored CW messages, Texts.lst, and the sender that keys them.
#include <string_view>

#include "logger/state/tables.h"

namespace tavrix {

// Reads Texts.lst (a missing file is reported in a window) and rebuilds message 15.
void loadMessages();
// Rebuilds message 15 and writes the 19 lines of Texts.lst.
void saveMessages();
// Expands the macros of a message text and keys it; with `poll`, keys typed meanwhile are
// handled between Morse units.
void sendMessage(std::string_view text, bool poll);
// Sends a stored message, polling.
void sendStoredMessage(Message m);

}  // namespace tavrix
