#include "logger/scoring/worked_table.h"

namespace tavrix {

void showWorkedBefore() {}

void showCallHistory() {}

}  // namespace tavrix
