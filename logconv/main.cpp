#include <cstdio>
#include <exception>

#include "logconv/converter.h"
#include "platform/terminal/terminal_backend.h"

int main() {
    try {
        platform::TerminalBackend terminal;
        return platform::runProgram(terminal, "logconv", logconv::runLogconv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "logconv: %s\n", error.what());
        return 1;
    }
}
