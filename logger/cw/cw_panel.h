#pragma once
// The CW panel at the bottom of the operating screen and the keyboard sender.

namespace tavrix {

// Clears rows 23..25; when `on`, draws the eleven F-key boxes and the style box's frame.
void drawCwPanel(bool on);
// " KeyBoard sender:" while the keyboard sender is open, else " FuncKeys sender:".
void showSenderLabel(bool open);
// The keyboard sender: typed text keyed at once, until Esc or Alt+K.
void runKeyboardSender();

}  // namespace tavrix
