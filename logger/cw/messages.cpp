#include "logger/cw/messages.h"

namespace tavrix {

void loadMessages() {}

}  // namespace tavrix
