#include "logconv/batch.h"

#include <cstdio>

#include "logconv/cabrillo_export.h"
#include "logconv/conversion.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "version.h"

namespace logconv {
namespace {

constexpr std::string_view version = "logconv " TAVRIX_VERSION " (tavrix)";

int fail(Exit code, const std::string& message) {
    std::fprintf(stderr, "logconv: %s\n", platform::visibleText(message).c_str());
    return static_cast<int>(code);
}

// The file beside the log: its name with the last extension made `extension` (".adi").
std::string defaultOutput(const std::string& input, const std::string& newExtension) {
    const size_t slash = input.rfind('/');
    const size_t dot = input.rfind('.');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (extension ? input.substr(0, dot) : input) + newExtension;
}

// --cabrillo: the logger's log as a Cabrillo 3.0 log, and what was written.
int exportLog(const std::string& input, const std::string& output) {
    const CabrilloExport done = exportCabrillo(input, output);
    if (done.readError)
        return fail(Exit::Unreadable, input + " cannot be read: " + platform::fileErrorText(done.readError));
    if (!done.notOwn.empty())
        return fail(Exit{notOwnLogExit}, input + " is not a log the logger wrote (" + done.notOwn +
                                             "); only the logger's own log is exported to Cabrillo 3.0");
    std::string summary = std::to_string(done.qsos) + " QSOs, claimed score " + std::to_string(done.claimedScore) +
                          ", written to " + (output == "-" ? "standard output" : output);
    if (done.unfinished)
        summary += "; " + std::to_string(done.unfinished) + " QSO lines without a worked callsign were left out";
    std::fprintf(stderr, "%s\n", platform::visibleText(summary).c_str());
    return 0;
}

}  // namespace

std::string usage() {
    return "usage: logconv                       the interactive converter (a terminal of 80 x "
           "25)\n"
           "       logconv LOG [-o OUT.adi] [-f] converts the Cabrillo log LOG into an ADIF file\n"
           "       logconv LOG --cabrillo [-o OUT.cbr] [-f]\n"
           "                                     the logger's log as a Cabrillo 3.0 entry\n"
           "       logconv --help | --version\n"
           "\n"
           "  -o OUT.adi  the ADIF file to write (default: LOG with the extension .adi);\n"
           "              - writes it to standard output\n"
           "  -f          overwrite OUT.adi (OUT.cbr) when it exists\n"
           "  --cabrillo  write a Cabrillo 3.0 log (default: LOG with the extension .cbr):\n"
           "              the category in CATEGORY-OPERATOR, -MODE and -TRANSMITTER, the sum\n"
           "              of the points as CLAIMED-SCORE, every QSO with a worked callsign\n"
           "              (dupes too) without points or multiplier, nothing after\n"
           "              END-OF-LOG:. Only a log the logger wrote (START-OF-LOG: 2.0,\n"
           "              its CATEGORY: and its QSO columns) is exported; another one\n"
           "              gives exit status 9.\n"
           "\n"
           "Every QSO line with frequency, mode, date, time and both callsigns is converted,\n"
           "read by the Cabrillo layout: the worked callsign follows the sent exchange, and\n"
           "both exchanges have as many words. The ADIF file is put in place only when the\n"
           "conversion succeeded, and never over LOG.\n"
           "Exit status: 0 written, 1 a file could not be written, 2 LOG not found, 3 no QSO\n"
           "in LOG (not Cabrillo), 4 OUT.adi exists (no -f), 5 left by the operator\n"
           "(interactive), 6 wrong arguments, 7 LOG cannot be read, 8 OUT.adi would be LOG\n"
           "itself, 9 LOG is not the logger's own (--cabrillo).\n";
}

int runBatch(const std::vector<std::string>& args) {
    std::string input, output;
    bool overwrite = false, cabrillo = false;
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
        } else if (a == "--cabrillo") {
            cabrillo = true;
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
    if (output.empty()) output = defaultOutput(input, cabrillo ? ".cbr" : ".adi");
    if (!platform::fileExists(input)) return fail(Exit::NotFound, input + ": no such log");
    const bool toStandardOutput = output == "-";
    if (!toStandardOutput && platform::sameFile(input, output))
        return fail(Exit::SameAsInput, output + " is the log itself; -o names the " +
                                           (cabrillo ? "Cabrillo 3.0 file" : "ADIF file"));
    if (!toStandardOutput && platform::fileExists(output) && !overwrite)
        return fail(Exit::OverwriteRefused, output + " exists; -f overwrites it");
    if (cabrillo) return exportLog(input, output);
    const Conversion done = convertCabrillo(input, output, [](size_t) {});
    if (done.readError)
        return fail(Exit::Unreadable, input + " cannot be read: " + platform::fileErrorText(done.readError));
    if (done.records == 0) {
        if (done.undated)
            return fail(Exit::NotCabrillo, input + ": no QSO line has a date and a time");
        return fail(Exit::NotCabrillo, input + " holds no QSO line: not a Cabrillo log");
    }
    std::string summary = std::to_string(done.records) + " QSOs written to " +
                          (toStandardOutput ? "standard output" : output);
    if (done.guessed)
        summary += "; " + std::to_string(done.guessed) +
                   " lines did not fit the Cabrillo layout, their callsigns were found by shape";
    if (done.undated)
        summary += "; " + std::to_string(done.undated) + " QSO lines without a date or a time were left out";
    std::fprintf(stderr, "%s\n", platform::visibleText(summary).c_str());
    return 0;
}

int runBatchProgram(platform::Backend& backend, const std::vector<std::string>& args) {
    int code = 0;
    const int ended = platform::runProgram(backend, "logconv", [&] { code = runBatch(args); });
    return ended != 0 ? ended : code;
}

}  // namespace logconv
