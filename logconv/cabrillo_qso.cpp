#include "logconv/cabrillo_qso.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace logconv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The words of a line, between blanks and tabs.
std::vector<std::string> wordsOf(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::string cut(const std::string& text, size_t n) { return text.substr(0, std::min(n, text.size())); }

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Positions where a digit meets a letter: two or more make a callsign.
bool looksLikeCallsign(const std::string& word) {
    int changes = 0;
    for (size_t i = 1; i < word.size(); ++i)
        if ((isDigit(word[i - 1]) && isUpper(word[i])) || (isUpper(word[i - 1]) && isDigit(word[i])))
            ++changes;
    return changes >= 2;
}

// A signal report: R 1-5, S 1-9 and, except for phone, T 1-9.
bool isReport(const std::string& word, bool phone) {
    if (word.size() != (phone ? 2u : 3u)) return false;
    if (word[0] < '1' || word[0] > '5') return false;
    return std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// Serial numbers: one or two digits get leading zeros to three, "0" before three goes.
std::string paddedNumber(std::string text) {
    if (text.empty() || !isDigit(text[0])) return text;
    if (text.size() == 1) return "00" + text;
    if (text.size() == 2) return "0" + text;
    if (text.size() == 4 && text[0] == '0') return text.substr(1);
    return text;
}

struct Designator {
    std::string_view field, band;  // an empty band: ADIF has none for it
};
constexpr Designator designators[] = {
    {"50", "6m"},    {"70", "4m"},      {"144", "2m"},    {"222", "1.25m"}, {"432", "70cm"},
    {"902", "33cm"}, {"1.2G", "23cm"},  {"2.3G", "13cm"}, {"3.4G", "9cm"},  {"5.7G", "6cm"},
    {"10G", "3cm"},  {"24G", "1.25cm"}, {"47G", "6mm"},   {"75G", "4mm"},   {"123G", "2.5mm"},
    {"134G", "2mm"}, {"241G", "1mm"},   {"LIGHT", ""}};

// The ADIF band plan in kilohertz.
struct Plan {
    long long low, high;
    std::string_view band;
};
constexpr Plan bandPlan[] = {{136, 137, "2190m"},
                             {472, 479, "630m"},
                             {501, 504, "560m"},
                             {1800, 2000, "160m"},
                             {3500, 4000, "80m"},
                             {5060, 5450, "60m"},
                             {7000, 7300, "40m"},
                             {10100, 10150, "30m"},
                             {14000, 14350, "20m"},
                             {18068, 18168, "17m"},
                             {21000, 21450, "15m"},
                             {24890, 24990, "12m"},
                             {28000, 29700, "10m"},
                             {50000, 54000, "6m"},
                             {70000, 71000, "4m"},
                             {144000, 148000, "2m"},
                             {222000, 225000, "1.25m"},
                             {420000, 450000, "70cm"},
                             {902000, 928000, "33cm"},
                             {1240000, 1300000, "23cm"},
                             {2300000, 2450000, "13cm"},
                             {3300000, 3500000, "9cm"},
                             {5650000, 5925000, "6cm"},
                             {10000000, 10500000, "3cm"},
                             {24000000, 24250000, "1.25cm"},
                             {47000000, 47200000, "6mm"},
                             {75500000, 81000000, "4mm"},
                             {119980000, 123000000, "2.5mm"},
                             {134000000, 149000000, "2mm"},
                             {241000000, 250000000, "1mm"}};

// A Cabrillo mode and what it is in ADIF; phone modes give two-digit reports.
struct ModeKind {
    std::string_view cabrillo, adif;
    bool phone;
};
constexpr ModeKind modeKinds[] = {
    {"CW", "CW", false},     {"PH", "SSB", true}, {"SSB", "SSB", true},  {"USB", "SSB", true},
    {"LSB", "SSB", true},    {"FM", "FM", true},  {"AM", "AM", true},    {"RY", "RTTY", false},
    {"RTTY", "RTTY", false}, {"DG", "", false},   {"PSK", "PSK", false}, {"FT8", "FT8", false}};

const ModeKind& modeKindOf(std::string_view field) {
    static constexpr ModeKind unknown{"", "", false};
    for (const ModeKind& k : modeKinds)
        if (field == k.cabrillo) return k;
    return unknown;
}

// Kilohertz as a whole number: none for another text, or one too long to be a frequency.
std::optional<long long> kilohertz(std::string_view text) {
    if (text.empty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(std::string(text));
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

void writeField(std::string& line, std::string_view tag, std::string_view value) {
    if (!line.empty()) line += ' ';
    line += "<" + std::string(tag) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

// The Cabrillo kilohertz written in megahertz with three decimals.
std::string megahertz(long long khz) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", khz / 1000, khz % 1000);
    return text;
}

// An exchange in its ADIF field: STX/SRX for a number, STX_STRING/SRX_STRING for a text.
void writeExchange(std::string& line, std::string_view tag, std::string_view value) {
    if (value.empty()) return;
    writeField(line, allDigits(value) ? tag : std::string(tag) + "_STRING", value);
}

}  // namespace

bool holdsQso(std::string_view line) {
    return line.substr(0, 4) == "QSO:" && wordsOf(line.substr(4)).size() >= 6;
}

std::string cleanQsoLine(std::string_view line) {
    std::string text(line.substr(std::min<size_t>(4, line.size())));
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == '-' || (text[i] == ' ' && i > 0 && text[i - 1] == ' ')) text.erase(i, 1);
    }
    return text + " ";
}

Band bandOfFrequency(std::string_view freq) {
    for (const Designator& d : designators)
        if (freq == d.field) return {std::string(d.band), true};
    if (std::optional<long long> khz = kilohertz(freq))
        for (const Plan& p : bandPlan)
            if (*khz >= p.low && *khz <= p.high) return {std::string(p.band), false};
    return {"", false};
}

ParsedQso parseCabrilloQso(std::string_view line, int number) {
    std::string text(line);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '*' || c == '>'; }, ' ');
    std::vector<std::string> words = wordsOf(text);
    size_t at = 0;
    auto next = [&]() -> std::string { return at < words.size() ? words[at] : std::string(); };
    auto skip = [&] { ++at; };

    ParsedQso q;
    q.freq = next();  // the whole number: 144300 is 2 m, not 20 m
    skip();
    const ModeKind& kind = modeKindOf(upper(next()));
    q.mode = std::string(kind.adif);
    const bool phone = kind.phone;
    const std::string defaultRst = phone ? "59" : "599";
    q.rstSent = q.rstRcvd = defaultRst;
    skip();
    if (!next().empty() && isDigit(next()[0])) {
        for (char c : cut(next(), 8))
            if (isDigit(c) || isUpper(c)) q.date += c;
    }
    skip();
    if (!next().empty() && isDigit(next()[0])) {
        q.time = cut(next(), 4);
        q.time.insert(0, 4 - q.time.size(), '0');
    }
    skip();
    skip();  // the own callsign
    // The first word after the own callsign: the sent report, when it is one.
    if (next() == defaultRst) {
        skip();
    } else if (isReport(next(), phone) && at + 1 < words.size() && !looksLikeCallsign(words[at + 1])) {
        q.rstSent = next();
        skip();
    }
    const std::string w = cut(next(), 15);
    if (looksLikeCallsign(w)) {
        q.call = w;
        q.sent = std::to_string(number);
    } else {
        q.sent = cut(w, 7);
        skip();
        q.call = cut(next(), 15);
    }
    q.sent = paddedNumber(q.sent);
    skip();
    // The first word after the worked callsign: the received report, when it is one.
    if (next() == defaultRst) {
        skip();
    } else if (isReport(next(), phone) && at + 1 < words.size()) {
        q.rstRcvd = next();
        skip();
    }
    q.rcvd = cut(upper(next()), 7);
    skip();
    if (!q.rcvd.empty() && isDigit(q.rcvd[0]))
        q.rcvd = paddedNumber(q.rcvd);
    else
        q.qth = q.rcvd;
    if (q.qth.empty() && next().size() >= 2 && std::isalpha(static_cast<unsigned char>(next()[0])))
        q.qth = cut(upper(next()), 7);
    Band band = bandOfFrequency(q.freq);
    q.band = band.name;
    q.freqIsBand = band.designator;
    return q;
}

void writeAdifHeaderStart(platform::TextFile& out) {
    out.writeLine("ADIF export from CABRILLO format.");
    out.writeLine("Converted by logconv, the Cabrillo-to-ADIF companion of the tavrix logger.");
    out.writeLine();
}

void writeContestLine(platform::TextFile& out, std::string_view line) {
    size_t colon = line.find(':');
    std::string_view name = colon == std::string_view::npos || colon + 2 > line.size()
                                ? std::string_view()
                                : line.substr(colon + 2);
    out.writeLine("Contest: " + std::string(name.substr(0, std::min<size_t>(42, name.size()))));
}

void closeAdifHeader(platform::TextFile& out, std::string_view foundName) {
    out.writeLine("Sourse :\"" + std::string(foundName) + "\"");
    out.writeLine();
    out.writeLine("<ADIF_VER:5>3.1.4 <PROGRAMID:7>logconv");
    out.writeLine("<EOH>");
}

void writeAdifRecord(platform::TextFile& out, const ParsedQso& q) {
    std::string line1, line2, line3;
    writeField(line1, "CALL", q.call);
    writeField(line1, "QSO_DATE", q.date);
    writeField(line1, "TIME_ON", q.time);
    writeField(line1, "TIME_OFF", q.time);
    if (std::optional<long long> khz = kilohertz(q.freq); khz && !q.freqIsBand)
        writeField(line2, "FREQ", megahertz(*khz));
    if (!q.band.empty()) writeField(line2, "BAND", q.band);
    if (!q.mode.empty()) writeField(line2, "MODE", q.mode);
    writeField(line2, "RST_SENT", q.rstSent);
    writeField(line2, "RST_RCVD", q.rstRcvd);
    writeField(line3, "NR_SENT", q.sent);
    writeField(line3, "NR_RCVD", q.rcvd);
    writeExchange(line3, "STX", q.sent);
    writeExchange(line3, "SRX", q.rcvd);
    if (!q.qth.empty()) writeField(line3, "QTH", q.qth);
    line3 += " <QSL_SENT:1>N <QSL_RCVD:1>N";
    out.writeLine(line1);
    out.writeLine(line2);
    out.writeLine(line3);
    out.writeLine("<EOR>");
}

}  // namespace logconv
