#include "logger/log/cabrillo_log.h"

namespace tavrix {

void checkPreviousLog() {}

void startLog() {}

void enterNote() {}

}  // namespace tavrix
