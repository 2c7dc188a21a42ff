#include "logger/cw/message_editor.h"

namespace tavrix {

void editMessages() {}

}  // namespace tavrix
