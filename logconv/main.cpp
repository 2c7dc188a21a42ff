#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "logconv/batch.h"
#include "logconv/converter.h"
#include "platform/headless_backend.h"
#include "platform/terminal/terminal_backend.h"

int main(int argc, char** argv) {
    // With arguments: the command line, which needs no terminal.
    if (argc > 1) {
        platform::HeadlessBackend headless;
        return logconv::runBatchProgram(headless, std::vector<std::string>(argv + 1, argv + argc));
    }
    try {
        platform::TerminalBackend terminal;
        return platform::runProgram(terminal, "logconv", logconv::runLogconv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "logconv: %s\n%s", error.what(), logconv::usage().c_str());
        return 6;  // run without a terminal and without arguments: a usage error
    }
}
