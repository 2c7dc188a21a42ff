#include "logger/screen/entry_line.h"

namespace tavrix {

void buildKeyHandlerTable() {}

}  // namespace tavrix
