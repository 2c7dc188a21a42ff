#pragma once
// logconv on the command line, for scripts and for logs of any name: no screen, a one-line
// summary on standard error, the same conversion as the interactive program.
#include <string>
#include <vector>

namespace platform {
class Backend;
}

namespace logconv {

// The arguments after the program's name: LOG [-o OUT.adi] [-f], --help or --version.
// Returns the exit code (conversion.h).
int runBatch(const std::vector<std::string>& args);

// runBatch as the program, on the backend: a file error that ends it gives its own code.
int runBatchProgram(platform::Backend& backend, const std::vector<std::string>& args);

// The usage text, for --help.
std::string usage();

}  // namespace logconv
