#include "logger/scoring/prefix_table.h"

namespace tavrix {

void loadPrefixTable() {}

}  // namespace tavrix
