#include "logconv/cabrillo_qso.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

namespace logconv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The words of a line, between blanks and tabs.
// Views into the line, which must outlive them.
using Words = std::vector<std::string_view>;

Words wordsOf(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string cut(std::string_view text, size_t n) { return std::string(text.substr(0, std::min(n, text.size()))); }

std::string upper(std::string_view word) {
    std::string text(word);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Positions where a digit meets a letter: two or more make a callsign.
bool looksLikeCallsign(std::string_view word) {
    int changes = 0;
    for (size_t i = 1; i < word.size(); ++i)
        if ((isDigit(word[i - 1]) && isUpper(word[i])) || (isUpper(word[i - 1]) && isDigit(word[i])))
            ++changes;
    return changes >= 2;
}

// A word that can be a callsign where the layout puts one: letters, digits and "/", with
// at least one letter and one digit.
bool callsignShaped(std::string_view word) {
    bool letter = false, digit = false;
    for (char c : word) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            letter = true;
        else if (isDigit(c))
            digit = true;
        else if (c != '/')
            return false;
    }
    return letter && digit;
}

// A signal report of two or three digits, whatever the mode: R 1-5, S 1-9, T 1-9.
bool isReport(std::string_view word) {
    if (word.size() != 2 && word.size() != 3) return false;
    if (word[0] < '1' || word[0] > '5') return false;
    return std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// A Maidenhead locator of four or six characters (upper case).
bool isGrid(std::string_view w) {
    auto in = [](char c, char from, char to) { return c >= from && c <= to; };
    if (w.size() != 4 && w.size() != 6) return false;
    return in(w[0], 'A', 'R') && in(w[1], 'A', 'R') && isDigit(w[2]) && isDigit(w[3]) &&
           (w.size() == 4 || (in(w[4], 'A', 'X') && in(w[5], 'A', 'X')));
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

// One line of a record: its fields one after the other, a blank between them.
class RecordLine {
  public:
    explicit RecordLine(std::string& out) : out_(out) {}
    void field(std::string_view tag, std::string_view value) {
        if (!first_) out_ += ' ';
        first_ = false;
        char length[24];
        char* end = std::to_chars(length, length + sizeof length, value.size()).ptr;
        out_ += '<';
        out_ += tag;
        out_ += ':';
        out_.append(length, end);
        out_ += '>';
        out_ += value;
    }
    // Ends the line, when it holds a field.
    void end() {
        if (!first_) out_ += "\r\n";
    }

  private:
    std::string& out_;
    bool first_ = true;
};

// The Cabrillo kilohertz written in megahertz with three decimals.
std::string megahertz(long long khz) {
    std::string text = std::to_string(khz / 1000) + ".000";
    const std::string fraction = std::to_string(khz % 1000);
    text.replace(text.size() - fraction.size(), fraction.size(), fraction);
    return text;
}

// An exchange in its ADIF fields: STX/SRX for its number, STX_STRING/SRX_STRING for the
// whole exchange when it is more than one number.
void writeExchange(RecordLine& line, const std::string& tag, const std::string& number,
                   const std::string& exchange) {
    if (allDigits(number)) line.field(tag, number);
    if (!exchange.empty() && !allDigits(exchange)) line.field(tag + "_STRING", exchange);
}

// Header text with nothing an ADIF reader could take for the start or the end of a field.
std::string headerText(std::string_view text) {
    std::string safe(text);
    std::replace(safe.begin(), safe.end(), '<', '[');
    std::replace(safe.begin(), safe.end(), '>', ']');
    return safe;
}

void addLine(std::string& out, std::string_view line = {}) {
    out += line;
    out += "\r\n";
}

std::string joined(const std::string_view* words, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += words[i];
    }
    return text;
}

// The words of a QSO line after its tag: every "-" dropped (a date of year-month-day
// becomes eight digits), "*" and ">" taken for blanks.
Words qsoWords(std::string_view line, std::string& text) {
    text.assign(line.substr(std::min<size_t>(4, line.size())));
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '*' || c == '>'; }, ' ');
    return wordsOf(text);
}

// The logger's own columns: its reports at 45 and 70, the worked callsign at 56, and its
// points and multiplier after the received exchange.
bool ownLayout(std::string_view l) {
    auto holds = [&](size_t at, std::string_view text) { return l.substr(at, text.size()) == text; };
    return l.size() >= 77 && holds(0, "QSO: ") && holds(42, "  ") &&
           (holds(44, "599 ") || holds(44, "59  ")) && holds(52, "   ") && l[55] != ' ' &&
           holds(67, "  ") && l.substr(69, 4) == l.substr(44, 4);
}

// The number of words in each exchange when the words after the time fit the layout: own
// callsign, sent exchange, worked callsign, received exchange of as many words, and maybe a
// one-digit transmitter ID.
std::optional<size_t> exchangeLength(const Words& w) {
    size_t count = w.size();
    if (count % 2 == 1 && w.back().size() == 1 && isDigit(w.back()[0])) --count;
    if (count < 2 || count % 2 == 1) return std::nullopt;
    const size_t n = (count - 2) / 2;
    if (!callsignShaped(w[n + 1])) return std::nullopt;
    return n;
}

void readByLayout(ParsedQso& q, const Words& w, size_t n, int number, bool grids) {
    size_t sent = 1, rcvd = n + 2, count = n;  // where each exchange begins, and its words
    q.call = cut(w[n + 1], 15);
    if (n > 0 && isReport(w[sent]) && isReport(w[rcvd])) {
        q.rstSent = std::string(w[sent++]);
        q.rstRcvd = std::string(w[rcvd++]);
        --count;
    }
    // No exchange at all: the QSO's place stands for the number sent.
    q.sent = n == 0 ? std::to_string(number) : count == 0 ? "" : cut(w[sent], 7);
    q.sent = paddedNumber(q.sent);
    q.sentExchange = n == 0 ? q.sent : joined(&w[sent], count);
    q.rcvdExchange = upper(joined(&w[rcvd], count));
    if (count == 0) return;
    q.rcvd = paddedNumber(cut(upper(w[rcvd]), 7));
    for (size_t i = rcvd; i < rcvd + count; ++i) {
        const std::string word = upper(w[i]);
        if (grids && isGrid(word)) {
            if (q.grid.empty()) q.grid = word;
        } else if (std::isalpha(static_cast<unsigned char>(word[0])) && (count == 1 || word.size() >= 2)) {
            q.qth = cut(word, 7);  // the last place the exchange names
        }
    }
}

// A line that does not fit the layout: the word after the own callsign is the worked
// callsign when it has the shape of one, else the sent exchange.
void readByShape(ParsedQso& q, const Words& words, int number, bool grids) {
    q.guessed = true;
    size_t at = 1;  // past the own callsign
    auto next = [&]() { return at < words.size() ? words[at] : std::string_view(); };
    auto skip = [&] { ++at; };
    // The first word after the own callsign: the sent report, when it is one.
    if (next() == q.rstSent) {
        skip();
    } else if (isReport(next()) && at + 1 < words.size() && !looksLikeCallsign(words[at + 1])) {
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
    if (next() == q.rstRcvd) {
        skip();
    } else if (isReport(next()) && at + 1 < words.size()) {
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
    if (grids && isGrid(q.qth)) q.grid = std::exchange(q.qth, std::string());
    q.sentExchange = q.sent;
    q.rcvdExchange = q.rcvd;
}

}  // namespace

void readHeaderLine(LogFacts& facts, std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string tag = upper(line.substr(0, colon));
    std::string value(line.substr(colon + 1));
    const Words words = wordsOf(value);
    if (tag == "CONTEST") facts.contestId = joined(words.data(), words.size());
    if (tag == "OPERATORS") {
        std::replace(value.begin(), value.end(), ',', ' ');
        for (std::string_view w : wordsOf(value))
            if (w[0] != '@') facts.operators.push_back(upper(w));  // "@K1ABC" is the station
    }
}

bool holdsQso(std::string_view line) {
    if (line.substr(0, 4) != "QSO:") return false;
    int words = 0;
    bool inWord = false;
    for (char c : line.substr(4)) {
        const bool blank = c == ' ' || c == '\t';
        words += !blank && !inWord;
        inWord = !blank;
    }
    return words >= 6;
}

Band bandOfFrequency(std::string_view freq) {
    for (const Designator& d : designators)
        if (freq == d.field) return {std::string(d.band), true};
    if (std::optional<long long> khz = kilohertz(freq))
        for (const Plan& p : bandPlan)
            if (*khz >= p.low && *khz <= p.high) return {std::string(p.band), false};
    return {"", false};
}

std::optional<ParsedQso> parseCabrilloQso(std::string_view line, int number) {
    std::string text;
    const Words words = qsoWords(line, text);
    auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string_view(); };
    ParsedQso q;
    q.freq = std::string(word(0));  // the whole number: 144300 is 2 m, not 20 m
    const ModeKind& kind = modeKindOf(upper(word(1)));
    q.mode = std::string(kind.adif);
    q.rstSent = q.rstRcvd = kind.phone ? "59" : "599";
    q.date = std::string(word(2));
    q.time = std::string(word(3));
    if (q.date.size() != 8 || !allDigits(q.date) || q.time.size() > 4 || !allDigits(q.time))
        return std::nullopt;
    q.time.insert(0, 4 - q.time.size(), '0');
    Words rest(words.begin() + std::min<long>(4, static_cast<long>(words.size())), words.end());
    const bool own = ownLayout(line);
    if (own && rest.size() > 6) rest.resize(6);  // its points and multiplier follow
    q.stationCall = cut(upper(rest.empty() ? std::string_view() : rest[0]), 15);
    if (std::optional<size_t> n = exchangeLength(rest))
        readByLayout(q, rest, *n, number, !own);
    else
        readByShape(q, rest, number, !own);
    Band band = bandOfFrequency(q.freq);
    q.band = band.name;
    q.freqIsBand = band.designator;
    return q;
}

void writeAdifHeaderStart(std::string& out) {
    addLine(out, "ADIF export from CABRILLO format.");
    addLine(out, "Converted by logconv, the Cabrillo-to-ADIF companion of the tavrix logger.");
    addLine(out);
}

void writeContestLine(std::string& out, std::string_view line) {
    size_t colon = line.find(':');
    std::string_view name = colon == std::string_view::npos || colon + 2 > line.size()
                                ? std::string_view()
                                : line.substr(colon + 2);
    addLine(out, "Contest: " + headerText(name.substr(0, std::min<size_t>(42, name.size()))));
}

void closeAdifHeader(std::string& out, std::string_view foundName) {
    addLine(out, "Sourse :\"" + headerText(foundName) + "\"");
    addLine(out);
    addLine(out, "<ADIF_VER:5>3.1.4 <PROGRAMID:7>logconv");
    addLine(out, "<EOH>");
}

void writeAdifRecord(std::string& out, const ParsedQso& q, const LogFacts& facts) {
    RecordLine first(out);
    first.field("CALL", q.call);
    first.field("QSO_DATE", q.date);
    first.field("TIME_ON", q.time);
    first.field("TIME_OFF", q.time);
    first.end();
    RecordLine second(out);
    if (std::optional<long long> khz = kilohertz(q.freq); khz && !q.freqIsBand)
        second.field("FREQ", megahertz(*khz));
    if (!q.band.empty()) second.field("BAND", q.band);
    if (!q.mode.empty()) second.field("MODE", q.mode);
    second.field("RST_SENT", q.rstSent);
    second.field("RST_RCVD", q.rstRcvd);
    second.end();
    RecordLine third(out);
    if (!q.sent.empty()) third.field("NR_SENT", q.sent);
    if (!q.rcvd.empty()) third.field("NR_RCVD", q.rcvd);
    writeExchange(third, "STX", q.sent, q.sentExchange);
    writeExchange(third, "SRX", q.rcvd, q.rcvdExchange);
    if (!q.qth.empty()) third.field("QTH", q.qth);
    if (!q.grid.empty()) third.field("GRIDSQUARE", q.grid);
    third.field("QSL_SENT", "N");
    third.field("QSL_RCVD", "N");
    third.end();
    RecordLine fourth(out);
    if (!q.stationCall.empty()) fourth.field("STATION_CALLSIGN", q.stationCall);
    // ADIF's OPERATOR is one callsign: a crew of several has none.
    if (facts.operators.size() == 1) fourth.field("OPERATOR", facts.operators[0]);
    if (!facts.contestId.empty()) fourth.field("CONTEST_ID", facts.contestId);
    fourth.end();
    addLine(out, "<EOR>");
}

}  // namespace logconv
