#include "logger/cluster/spots.h"

#include <cctype>
#include <vector>

#include "logger/state/tables.h"

namespace tavrix {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(start[i])))
            return false;
    return true;
}

// The line with every byte that is not printable ASCII made "?", and no blanks at the ends.
std::string printable(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (char c : line) text += (c >= ' ' && c <= '~') ? c : '?';
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> list;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ') ++at;
        if (at > start) list.push_back(text.substr(start, at - start));
    }
    return list;
}

// "14025.0" in Hz; -1 when it is no frequency (digits, one decimal point, at most 9 digits
// before it and 3 after).
long frequencyHz(std::string_view word) {
    long khz = 0, fraction = 0;
    int intDigits = 0, fractionDigits = 0;
    bool point = false;
    for (char c : word) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                if (++fractionDigits > 3) return -1;
                fraction = fraction * 10 + (c - '0');
            } else {
                if (++intDigits > 9) return -1;
                khz = khz * 10 + (c - '0');
            }
        } else {
            return -1;
        }
    }
    if (intDigits == 0) return -1;
    for (int d = fractionDigits; d < 3; ++d) fraction *= 10;
    return khz * 1000 + fraction;
}

bool callCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
}

// "1234Z": four digits of a time of day and Z.
bool timeWord(std::string_view word) {
    if (word.size() != 5 || (word[4] != 'Z' && word[4] != 'z')) return false;
    for (size_t i = 0; i < 4; ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return (word[0] - '0') * 10 + (word[1] - '0') < 24 && word[2] < '6';
}

bool anyWord(const std::vector<std::string_view>& list, std::initializer_list<std::string_view> wanted) {
    for (std::string_view w : list)
        for (std::string_view x : wanted)
            if (w.size() == x.size() && startsWithNoCase(w, x)) return true;
    return false;
}

bool readSpot(const std::string& text, Spot& spot) {
    if (!startsWithNoCase(text, "DX de ")) return false;
    std::string_view rest = std::string_view(text).substr(6);
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 20) return false;
    std::string_view spotter = rest.substr(0, colon);
    while (!spotter.empty() && spotter.back() == ' ') spotter.remove_suffix(1);
    if (spotter.empty() || spotter.find(' ') != std::string_view::npos) return false;
    spot.skimmer = spotter.size() > 2 && spotter.substr(spotter.size() - 2) == "-#";
    spot.spotter = std::string(spotter);
    rest.remove_prefix(colon + 1);

    std::vector<std::string_view> list = words(rest);
    if (list.size() < 2) return false;
    spot.hz = frequencyHz(list[0]);
    if (spot.hz <= 0) return false;
    std::string call;
    for (char c : list[1]) call += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (call.size() > spotCallLength) return false;
    for (char c : call)
        if (!callCharacter(c)) return false;
    if (call.find_first_of("0123456789") == std::string::npos) return false;
    spot.call = call;

    // The comment runs from the callsign to the time; a locator may follow the time.
    size_t end = list.size();
    if (end > 2 && timeWord(list[end - 1])) --end;
    else if (end > 3 && timeWord(list[end - 2])) end -= 2;
    std::vector<std::string_view> comment(list.begin() + 2, list.begin() + static_cast<long>(end));
    for (std::string_view w : comment) spot.comment += (spot.comment.empty() ? "" : " ") + std::string(w);

    const int band = bandOfKhz(spot.hz / 1000);
    const bool phoneByPlace = band != 0 && spot.hz / 1000 >= bandRanges[band - 1].ssbStartKhz;
    if (spot.skimmer || anyWord(comment, {"CW"}))
        spot.cw = true;
    else if (anyWord(comment, {"SSB", "USB", "LSB", "AM", "FM", "PH"}))
        spot.cw = false;
    else
        spot.cw = !phoneByPlace;
    return true;
}

}  // namespace

ClusterLine readClusterLine(std::string_view line) {
    ClusterLine read;
    read.text = printable(line);
    if (readSpot(read.text, read.spot)) {
        read.kind = ClusterLine::Kind::Spot;
    } else {
        read.spot = Spot{};
        if (startsWithNoCase(read.text, "WWV de ") || startsWithNoCase(read.text, "WCY de ") ||
            startsWithNoCase(read.text, "To ALL de "))
            read.kind = ClusterLine::Kind::Announcement;
    }
    return read;
}

std::string spotKhzText(long hz) {
    const long tenths = (hz + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace tavrix
