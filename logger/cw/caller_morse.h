#pragma once
// TRAINING: a simulated station's reply on the speaker, and the keys pressed while it
// sounds.
#include <string>

namespace tavrix {

// The reply at the station's pitch and speed, after the PTT lead; a stop ends it.
void soundCallerReply(const std::string& reply);
// A key pressed while a simulated station sends.
void callerSendingKey();

}  // namespace tavrix
