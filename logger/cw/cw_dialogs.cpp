#include "logger/cw/cw_dialogs.h"

namespace tavrix {

void speedCheckQuestion() {}

}  // namespace tavrix
