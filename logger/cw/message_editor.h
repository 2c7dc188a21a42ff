#pragma once

namespace tavrix {

// The editor of the fifteen CW messages; saves Texts.lst.
void editMessages();

}  // namespace tavrix
