#pragma once

namespace tavrix {

// Loads the fifteen CW messages from Texts.lst.
void loadMessages();

}  // namespace tavrix
