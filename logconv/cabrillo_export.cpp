#include "logconv/cabrillo_export.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

namespace logconv {
namespace {

// The contest's name as Cabrillo 3.0 takes it: letters, digits and hyphens, at most 32.
std::string contestName(const std::string& title) {
    std::string name;
    for (char c : title) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c));
        if (kept) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name.substr(0, 32);
}

constexpr size_t lineCapacity = 124;

// The 3.0 category lines of each entry category of the logger's log.
struct Category {
    std::string_view logged, op, mode, transmitter;
};
constexpr Category categories[] = {
    {"SO-MIX (A)", "SINGLE-OP", "MIXED", "ONE"}, {"SO-CW (B)", "SINGLE-OP", "CW", "ONE"},
    {"SO-SSB (C)", "SINGLE-OP", "SSB", "ONE"},   {"MO-ST (D)", "MULTI-OP", "MIXED", "ONE"},
    {"SWL (E)", "SINGLE-OP", "MIXED", "SWL"},    {"CHECK LOG", "CHECKLOG", "MIXED", "ONE"},
};

bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// A field of the fixed columns, without its blanks.
std::string column(std::string_view line, size_t at, size_t width) {
    if (at >= line.size()) return {};
    std::string_view text = line.substr(at, width);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The value of a header line, its runs of blanks made one.
std::string headerValue(std::string_view line) {
    std::string value;
    for (char c : line.substr(line.find(':') + 1)) {
        if (c == '\t') c = ' ';
        if (c == ' ' && (value.empty() || value.back() == ' ')) continue;
        value += c;
    }
    if (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

bool blank(std::string_view line, size_t at, size_t width) {
    return at >= line.size() || line.substr(at, width).find_first_not_of(' ') == std::string_view::npos;
}

// The logger's QSO line up to the sent number: frequency, mode, date, time, own call,
// report at 44 and number at 48.
bool ownColumnsToSent(std::string_view l) {
    return l.size() >= 52 && startsWith(l, "QSO: ") && l[10] == ' ' && l[13] == ' ' && l[18] == '-' &&
           l[21] == '-' && l[24] == ' ' && l[29] == ' ' && l[30] != ' ' && blank(l, 42, 2) &&
           (l.substr(44, 4) == "599 " || l.substr(44, 4) == "59  ");
}

// The rest of the line: the worked call at 55, the received report at 69 the same as the
// sent one, the points at 79.
bool ownColumnsAfterSent(std::string_view l) {
    return l.size() >= 81 && blank(l, 52, 3) && l[55] != ' ' && blank(l, 67, 2) &&
           l.substr(69, 4) == l.substr(44, 4) && blank(l, 77, 2);
}

// The points column: " 1", "10", " -" for a dupe not scored.
bool readPoints(std::string_view field, long& points) {
    const std::string text = column(field, 0, 2);
    if (text == "-") return true;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    points += std::stol(text);
    return true;
}

// One QSO line in the 3.0 layout: each field in its column of the template.
std::string qsoLine(std::string_view l) {
    char text[160];
    std::snprintf(text, sizeof text, "QSO: %5s %-2s %s %s %-13s %-3s %-6s %-13s %-3s %s", column(l, 5, 5).c_str(),
                  column(l, 11, 2).c_str(), column(l, 14, 10).c_str(), column(l, 25, 4).c_str(),
                  column(l, 30, 12).c_str(), column(l, 44, 4).c_str(), column(l, 48, 4).c_str(),
                  column(l, 55, 12).c_str(), column(l, 69, 4).c_str(), column(l, 73, 4).c_str());
    return text;
}

void add(std::string& out, std::string_view tag, std::string_view value) {
    out += tag;
    out += ": ";
    out += value;
    out += "\r\n";
}

void writeOutput(std::string_view output, const std::string& text) {
    if (output == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            platform::fatalFileError(errno, "standard output");
        return;
    }
    platform::TextFile out;
    out.openChecked(output, platform::TextFile::Mode::Replace);
    out.write(text);
    out.closeChecked();  // the new file takes the name only now, whole
}

// The 3.0 text of a log, as the logger wrote it (`notOwn` says when it is not).
CabrilloExport cabrillo3Text(std::string_view input, std::string& text) {
    CabrilloExport result;
    std::string contest, callsign, category, name, email;
    std::vector<std::string> addresses, soapbox, qsos;
    bool version2 = false;
    try {
        platform::TextFile in;
        if ((result.readError = in.open(input, platform::TextFile::Mode::Read))) return result;
        std::string line;
        size_t number = 0;
        while (in.readLine(line, lineCapacity)) {
            ++number;
            if (startsWith(line, "END-OF-LOG:")) break;  // the score table follows
            if (startsWith(line, "QSO:")) {
                if (!ownColumnsToSent(line)) {
                    result.notOwn = "line " + std::to_string(number) + " is not a QSO line of the logger";
                    return result;
                }
                if (blank(line, 52, line.size())) {  // no worked callsign: nothing to submit
                    ++result.unfinished;
                    continue;
                }
                if (!ownColumnsAfterSent(line) || !readPoints(line.substr(79), result.claimedScore)) {
                    result.notOwn = "line " + std::to_string(number) + " is not a QSO line of the logger";
                    return result;
                }
                qsos.push_back(qsoLine(line));
                continue;
            }
            const std::string value = headerValue(line);
            if (startsWith(line, "START-OF-LOG:")) version2 = value == "2.0";
            if (startsWith(line, "CONTEST:")) contest = value;
            if (startsWith(line, "CALLSIGN:")) callsign = value;
            if (startsWith(line, "CATEGORY:")) category = value;
            if (startsWith(line, "NAME:")) name = value;
            if (startsWith(line, "E-MAIL:")) email = value;
            if (startsWith(line, "ADDRESS:") && !value.empty()) addresses.push_back(value);
            if (startsWith(line, "SOAPBOX:") && !value.empty()) soapbox.push_back(value);
        }
    } catch (const platform::FatalFileError& error) {
        result.readError = error.code;
        return result;
    }
    const Category* entry = nullptr;
    for (const Category& c : categories)
        if (category == c.logged) entry = &c;
    if (!version2 || callsign.empty()) {
        result.notOwn = "no START-OF-LOG: 2.0 and CALLSIGN: header of the logger";
        return result;
    }
    if (!entry) {
        result.notOwn = category.empty() ? "no CATEGORY: line" : "the category '" + category + "' is none of the logger's";
        return result;
    }
    add(text, "START-OF-LOG", "3.0");
    add(text, "CREATED-BY", "tavrix " + std::string(versionNumber));
    add(text, "CONTEST", contestName(contest));
    add(text, "CALLSIGN", callsign);
    add(text, "CATEGORY-OPERATOR", entry->op);
    add(text, "CATEGORY-MODE", entry->mode);
    add(text, "CATEGORY-TRANSMITTER", entry->transmitter);
    add(text, "CLAIMED-SCORE", std::to_string(result.claimedScore));
    if (!name.empty()) add(text, "NAME", name);
    for (const std::string& a : addresses) add(text, "ADDRESS", a);
    if (!email.empty()) add(text, "EMAIL", email);
    add(text, "OPERATORS", callsign);
    for (const std::string& s : soapbox) add(text, "SOAPBOX", s);
    for (std::string& q : qsos) {
        q.erase(q.find_last_not_of(' ') + 1);
        text += q + "\r\n";
    }
    text += "END-OF-LOG:\r\n";
    result.qsos = qsos.size();
    return result;
}

}  // namespace

CabrilloExport exportCabrillo(std::string_view input, std::string_view output) {
    std::string text;
    CabrilloExport result = cabrillo3Text(input, text);
    if (result.readError == 0 && result.notOwn.empty()) writeOutput(output, text);
    return result;
}

}  // namespace logconv
