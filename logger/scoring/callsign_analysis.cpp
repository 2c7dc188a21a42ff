#include "logger/scoring/callsign_analysis.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "logger/scoring/prefix_table.h"
#include "logger/screen/entry_line.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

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
std::string lineLabel(const std::string& line) {
    std::string label = line.size() > 2 ? line.substr(2, 4) : std::string();
    label = label.substr(0, label.find(','));
    return label + std::string(4 - label.size(), ' ');
}

void setRussianResult(int area) {
    state.areaIndex = area;
    switch (area) {
        case antarcticArea:
            state.areaPrefix = "ANT ";
            state.pointsClass = '7';
            break;
        case kaliningradArea:
            state.areaPrefix = "R2F ";
            state.pointsClass = '1';
            break;
        case asiaticRussiaArea:
            state.areaPrefix = "R9-0";
            state.pointsClass = '2';
            break;
        case europeanRussiaArea:
            state.areaPrefix = "R1-6";
            state.pointsClass = '1';
            break;
        default: break;  // no digit: class and label stay as they were
    }
}

}  // namespace

int matchingLine(std::string_view callsign, int firstLine) {
    std::string_view text = matchText(callsign);
    const auto& table = state.prefixTable;
    for (int line = firstLine; line <= static_cast<int>(table.size()); ++line) {
        bool found = forEachPrefix(table[line - 1], [text](std::string_view prefix) {
            return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
        });
        if (found) return line;
    }
    return 0;
}

void analyseWorkedCall(int firstTableLine) {
    const std::string& call = state.entry.callField.str();
    state.areaIndex = 0;
    state.workedInHomeArea = false;
    if (const HomeArea* home = homeAreaOf(call)) {
        state.workedInHomeArea = true;
        state.pointsClass = '1';
        state.areaPrefix = std::string(home->prefix) + "  ";
        state.areaIndex = home->area;
        return;
    }
    if (russianCall(call)) {
        setRussianResult(russianArea(call));
        return;
    }
    int line = state.prefixTable.size() >= 4 ? matchingLine(call, firstTableLine) : 0;
    if (line == 0) {
        state.pointsClass = '1';
        state.areaPrefix = "    ";
        return;
    }
    const std::string& text = state.prefixTable[line - 1];
    state.areaIndex = line;
    state.pointsClass = text[0];
    state.areaPrefix = lineLabel(text);
}

void analyseOwnCall() {
    const std::string& call = state.ownCall.str();
    state.ownInHomeArea = false;
    if (homeAreaOf(call)) {
        state.ownInHomeArea = true;
        return;
    }
    if (russianCall(call)) {
        int area = russianArea(call);
        if (area == antarcticArea) state.ownClass = '7';
        else if (area == asiaticRussiaArea) state.ownClass = '2';
        else if (area != 0) state.ownClass = '1';
        return;
    }
    int line = matchingLine(call, 1);
    state.ownClass = line == 0 ? '1' : state.prefixTable[line - 1][0];
}

void scoreContact() {
    if (state.ownInHomeArea)
        state.qsoPoints = state.pointsClass == '1' ? 1 : 2;
    else if (state.workedInHomeArea)
        state.qsoPoints = state.ownClass == '1' ? 10 : 20;
    else
        state.qsoPoints = 1;
    state.bandStats[state.band - 1][2] += state.qsoPoints;
    state.totalStats[2] += state.qsoPoints;
    bool& worked = state.multWorked[state.areaIndex][state.band - 1];
    if (!worked) {
        worked = true;
        state.newMultText = state.areaPrefix;
    }
}

void showNeededOn() {
    const int area = state.areaIndex;
    if (area == 0) return;
    const auto& flags = state.multWorked[area];
    if (std::all_of(flags.begin(), flags.end(), [](bool f) { return f; })) return;
    openPanel(55, 19, 80, 20, state.colours[4], state.colours[11]);
    const auto& table = state.prefixTable;
    platform::write((area <= static_cast<int>(table.size()) ? areaName(table[area - 1]) : "") +
                    " needed on:");
    platform::writeLine();
    for (int band = 1; band <= bandCount; ++band)
        if (!flags[band - 1]) platform::write(std::string(bandOf(band).shortLabel) + "  ");
    entryLineColours();
}

}  // namespace tavrix
