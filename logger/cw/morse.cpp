#include "logger/cw/morse.h"

namespace tavrix {

void buildMorseTable() {}

}  // namespace tavrix
