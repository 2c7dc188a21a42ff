#pragma once

namespace platform {
// 16 when the terminal's terminfo entry gives it 16 colours or more, else 8.
int terminalColourCount();
}
