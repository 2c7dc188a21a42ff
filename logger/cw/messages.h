#pragma once
// The fifteen stored messages, Texts.lst, and the sender that keys them in CW and speaks
// them in SSB.
#include <string>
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
// Sends a stored message, polling: keyed in CW (after a word gap when `afterGap`, as a
// queued message follows the one before), spoken in SSB (logger/voice/).
void sendStoredMessage(Message m, bool afterGap = false);
// The voice folder's file (without ".wav") a stored message is spoken from, named after its
// key: "F1".."F10", "plus", "minus", "backslash", "tilde".
std::string messageFile(Message m);

}  // namespace tavrix
