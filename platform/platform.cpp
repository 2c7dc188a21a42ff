#include "platform/platform.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace platform {
namespace {
Backend* installed = nullptr;

}  // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void installBackend(Backend* b) { installed = b; }

Backend* installedBackend() { return installed; }

Backend& backend() {
    assert(installed && "no platform backend installed");
    return *installed;
}

void endProgram(int code) { throw ProgramEnd{code}; }

int runProgram(Backend& b, std::string_view programName, const std::function<void()>& body) {
    // The backend is the program's for its run; whatever was installed before comes back.
    struct Installation {
        Backend* previous = installed;
        ~Installation() { installed = previous; }
    } installation;
    installBackend(&b);
    int code = 0;
    try {
        body();
        b.restore();
    } catch (const ProgramEnd& end) {
        b.restore();
        code = end.code;
    } catch (const FatalFileError& error) {
        b.restore();
        std::fprintf(stderr, "%.*s: file error %d (%s) on %s\n", int(programName.size()),
                     programName.data(), error.code, std::strerror(error.code),
                     visibleText(error.name).c_str());
        if (error.code == ELOOP)
            std::fprintf(stderr, "%.*s: %s is a link: files are written in the folder itself, "
                                 "never through a link\n",
                         int(programName.size()), programName.data(), visibleText(error.name).c_str());
        code = 1;
    } catch (const std::exception& error) {
        b.restore();
        std::fprintf(stderr, "%.*s: %s\n", int(programName.size()), programName.data(),
                     visibleText(error.what()).c_str());
        code = 1;
    }
    return code;
}

}  // namespace platform
