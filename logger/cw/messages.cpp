#include "logger/cw/messages.h"

#include "logger/state/contest_state.h"

namespace tavrix {

void loadMessages() {}

void sendMessage(std::string_view, bool) {}

void sendStoredMessage(int k) { sendMessage(state.messages[k - 1], true); }

}  // namespace tavrix
