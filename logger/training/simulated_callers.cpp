#include "logger/training/simulated_callers.h"

namespace tavrix {

void createMistakesList() {}

void callerActs(ContactCycle&) {}

}  // namespace tavrix
