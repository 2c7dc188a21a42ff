#include "logger/scoring/callsign_analysis.h"

#include <cctype>
#include <string>

#include "logger/scoring/prefix_table.h"
#include "logger/state/contest_state.h"

namespace tavrix {
namespace {

// Fixed area numbers: lines of DXCC.lst the rules below rely on.
constexpr int antarcticArea = 1;
constexpr int europeanRussiaArea = 4;
constexpr int kaliningradArea = 5;
constexpr int asiaticRussiaArea = 6;

struct HomeArea {
    std::string_view prefix;
    int area;
};
constexpr HomeArea homeAreas[] = {{"ES", 119}, {"LY", 208}, {"YL", 314}};

const HomeArea* homeAreaOf(std::string_view call) {
    for (const HomeArea& home : homeAreas)
        if (call.substr(0, 2) == home.prefix) return &home;
    return nullptr;
}

// Russian callsigns: beginning R, or U with one of 0..4, 6, 8, A..J second.
bool russianCall(std::string_view call) {
    if (!call.empty() && call[0] == 'R') return true;
    if (call.size() < 2 || call[0] != 'U') return false;
    char c = call[1];
    return (c >= '0' && c <= '4') || c == '6' || c == '8' || (c >= 'A' && c <= 'J');
}

// The Russian rule: R1AN is the Antarctic area, else the last digit decides; 0 without digit.
int russianArea(std::string_view call) {
    if (call.substr(0, 4) == "R1AN") return antarcticArea;
    int area = 0;
    for (char c : call) {
        if (c == '2') area = kaliningradArea;
        else if (c == '0' || c == '8' || c == '9') area = asiaticRussiaArea;
        else if (c >= '1' && c <= '7') area = europeanRussiaArea;
    }
    return area;
}

CallAnalysis russianAnalysis(int area) {
    switch (area) {
        case antarcticArea: return {area, '7', "ANT "};
        case kaliningradArea: return {area, '1', "R2F "};
        case asiaticRussiaArea: return {area, '2', "R9-0"};
        case europeanRussiaArea: return {area, '1', "R1-6"};
        default: {
            CallAnalysis none;
            none.withoutDigit = true;
            return none;
        }
    }
}

// The text the table rule matches: a portable suffix of two or three letters and digits
// (but QRP and MM) after a "/" at the fifth character or later stands for the callsign.
std::string_view matchText(std::string_view call) {
    size_t slash = call.find('/');
    if (slash == std::string_view::npos || slash < 4) return call;
    std::string_view rest = call.substr(slash + 1);
    size_t end = 0;
    while (end < rest.size() && std::isalnum(static_cast<unsigned char>(rest[end])) &&
           !std::islower(static_cast<unsigned char>(rest[end])))
        ++end;
    std::string_view suffix = rest.substr(0, end);
    if ((suffix.size() == 2 || suffix.size() == 3) && suffix != "QRP" && suffix != "MM")
        return suffix;
    return call;
}

// The area label of a table line: characters 3 to 6, cut before a comma, padded to 4.
std::string lineLabel(std::string_view line) {
    std::string_view label = line.size() > 2 ? line.substr(2, 4) : std::string_view();
    std::string padded(label.substr(0, label.find(',')));
    padded.resize(4, ' ');
    return padded;
}

}  // namespace

int matchingLine(std::string_view callsign, int firstLine) {
    return firstLineWithPrefix(matchText(callsign), firstLine);
}

CallAnalysis analyseCall(std::string_view call, int firstTableLine) {
    if (const HomeArea* home = homeAreaOf(call))
        return {home->area, '1', Text<4>(std::string(home->prefix) + "  "), true};
    if (russianCall(call)) return russianAnalysis(russianArea(call));
    int line = tables().prefixTable.size() >= 4 ? matchingLine(call, firstTableLine) : 0;
    if (line == 0) return {};
    const std::string& text = tables().prefixTable[line - 1];
    return {line, text.empty() ? '1' : text[0], Text<4>(lineLabel(text))};
}

namespace {

// The points column: a blank and "-" for a contact not scored.
std::string pointsColumn(int points) {
    if (points == 0) return " -";
    return rightAligned(std::to_string(points), 2);
}

}  // namespace

void scoreQso(Tally& tally, QsoRecord& contact, int firstTableLine, bool inRate) {
    const auto analyse = [&] { return analyseCall(contact.call.word(), firstTableLine); };
    const ContactScore score = tally.add(contact, analyse, inRate);
    contact.points = pointsColumn(score.points);
    contact.mult = score.newMultText;
}

void analyseWorkedCall() {
    const CallAnalysis found = analyseCall(entry().line.callField.str(), 4);
    entry().areaIndex = found.areaIndex;
    entry().workedInHomeArea = found.inHomeArea;
    if (found.withoutDigit) return;  // class and label stay as they were
    entry().pointsClass = found.pointsClass;
    entry().areaPrefix = found.areaPrefix;
}

void analyseOwnCall() {
    const std::string& call = settings().ownCall.str();
    OwnStation own = tally().ownStation();
    own.inHomeArea = homeAreaOf(call) != nullptr;
    if (own.inHomeArea) {
        // the class stays as it was
    } else if (russianCall(call)) {
        const int area = russianArea(call);
        if (area == antarcticArea) own.pointsClass = '7';
        else if (area == asiaticRussiaArea) own.pointsClass = '2';
        else if (area != 0) own.pointsClass = '1';
    } else {
        const int line = matchingLine(call, 1);
        const std::string* text = line == 0 ? nullptr : &tables().prefixTable[line - 1];
        own.pointsClass = text == nullptr || text->empty() ? '1' : (*text)[0];
    }
    tally().setOwnStation(own);
}

}  // namespace tavrix
