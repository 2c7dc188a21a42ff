#include "logger/log/end_of_log.h"

namespace tavrix {

void writeEndOfLog() {}

}  // namespace tavrix
