#include "logger/log/previous_log.h"

namespace tavrix {

void reloadPreviousLog() {}

}  // namespace tavrix
