#include "logger/training/simulated_callers.h"

namespace tavrix {

void createMistakesList() {}

}  // namespace tavrix
