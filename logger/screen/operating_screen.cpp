/*
 * Provides drawOperatingScreen, whose body is empty, so a call changes nothing on the screen.
 */
#include "logger/screen/operating_screen.h"

namespace tavrix {

void drawOperatingScreen() {}

}  // namespace tavrix
