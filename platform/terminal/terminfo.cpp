// Kept apart: the terminfo header defines macros with common names.
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace platform {

int terminalColourCount() {
    int error = 0;
    if (::setupterm(nullptr, STDOUT_FILENO, &error) != OK) return 8;
    int colours = ::tigetnum(const_cast<char*>("colors"));
    return colours >= 16 ? 16 : 8;
}

}  // namespace platform
