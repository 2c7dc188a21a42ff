#include "logconv/batch.h"

#include <cstdio>

#include "logconv/conversion.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace logconv {
namespace {

constexpr std::string_view version = "logconv 1.0 (tavrix)";

int fail(Exit code, const std::string& message) {
    std::fprintf(stderr, "logconv: %s\n", platform::visibleText(message).c_str());
    return static_cast<int>(code);
}

// The ADIF file beside the log: its name with the last extension made ".adi".
std::string defaultOutput(const std::string& input) {
    const size_t slash = input.rfind('/');
    const size_t dot = input.rfind('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (extension ? input.substr(0, dot) : input) + ".adi";
}

}  // namespace

std::string usage() {
    return "usage: logconv                       the interactive converter (a terminal of 80 x "
           "25)\n"
           "       logconv LOG [-o OUT.adi] [-f] converts the Cabrillo log LOG into an ADIF file\n"
           "       logconv --help | --version\n"
           "\n"
           "  -o OUT.adi  the ADIF file to write (default: LOG with the extension .adi)\n"
           "  -f          overwrite OUT.adi when it exists\n"
           "\n"
           "Every QSO line with at least frequency, mode, date, time and both callsigns is\n"
           "converted. The ADIF file is put in place only when the conversion succeeded.\n"
           "Exit status: 0 written, 1 a file could not be written, 2 LOG not found, 3 no QSO in\n"
           "LOG (not Cabrillo), 4 OUT.adi exists (no -f), 5 left by the operator (interactive),\n"
           "6 wrong arguments.\n";
}

int runBatch(const std::vector<std::string>& args) {
    std::string input, output;
    bool overwrite = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("%.*s\n", static_cast<int>(version.size()), version.data());
            return 0;
        }
        if (a == "-f") {
            overwrite = true;
        } else if (a == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (!a.empty() && a[0] != '-' && input.empty()) {
            input = a;
        } else {
            std::fputs(usage().c_str(), stderr);
            return static_cast<int>(Exit::Usage);
        }
    }
    if (input.empty()) {
        std::fputs(usage().c_str(), stderr);
        return static_cast<int>(Exit::Usage);
    }
    if (output.empty()) output = defaultOutput(input);
    if (!platform::fileExists(input)) return fail(Exit::NotFound, input + ": no such log");
    if (platform::fileExists(output) && !overwrite)
        return fail(Exit::OverwriteRefused, output + " exists; -f overwrites it");
    const size_t qsos = convertCabrillo(input, output, [](size_t) {});
    if (qsos == 0) return fail(Exit::NotCabrillo, input + " holds no QSO line: not a Cabrillo log");
    std::fprintf(stderr, "%zu QSOs written to %s\n", qsos, platform::visibleText(output).c_str());
    return 0;
}

int runBatchProgram(platform::Backend& backend, const std::vector<std::string>& args) {
    int code = 0;
    const int ended = platform::runProgram(backend, "logconv", [&] { code = runBatch(args); });
    return ended != 0 ? ended : code;
}

}  // namespace logconv
