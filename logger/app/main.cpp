#include <cstdio>
#include <exception>

#include "logger/app/tavrix.h"
#include "platform/terminal/terminal_backend.h"

int main() {
    try {
        platform::TerminalBackend terminal;
        return platform::runProgram(terminal, "tavrix", tavrix::runTavrix);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrix: %s\n", error.what());
        return 1;
    }
}
