#include "logger/training/simulated_callers.h"

namespace tavrix {

void createMistakesList() {}

void callerSendingKey() {}

void callerActs(ContactCycle&) {}

}  // namespace tavrix
