#include "logger/log/commit.h"

namespace tavrix {

void commitContact() {}

}  // namespace tavrix
