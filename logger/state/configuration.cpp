#include "logger/state/configuration.h"

#include <string>

#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr std::string_view fileName = "TAVRIX.INI";
constexpr size_t lineCapacity = 62;

// The callsign as the station screen would take it; shorter than 3 characters it is none.
void readCallsignLine(const std::string& line) {
    const std::string call = validCallsign(line);
    if (call.size() <= 2) return;
    settings().ownCall = call;
    ++setup().settingsFound;
}

void readChoicesLine(std::string line) {
    line += "      ";  // at least the six columns read below
    auto digit = [&](size_t column) { return fieldNumber(line.substr(column - 1, 1)); };
    if (long band = digit(1); band >= 1 && band <= 6) entry().band = static_cast<int>(band);
    if (long mode = digit(2); mode >= 1 && mode <= 2) entry().mode = static_cast<Mode>(mode);
    if (long logging = digit(3); logging >= 1 && logging <= 3) {
        settings().loggingMode = static_cast<LoggingMode>(logging);
        ++setup().settingsFound;
    }
    if (long port = digit(4); port >= 1 && port <= 7) {
        settings().cwPort = static_cast<int>(port);
        ++setup().settingsFound;
    }
    long category = fieldNumber(line.substr(4, line[5] == ' ' ? 1 : 2));
    if (category >= 1 && category <= 15) {
        settings().categoryIndex = static_cast<int>(category);
        ++setup().settingsFound;
    }
}

void readKeyingLine(std::string line) {
    line += "       ";
    if (line.size() < 11) line.resize(11, ' ');  // every column read below, for a short line
    if (line[0] == '0' || line[0] == 'O' || line[0] == 'T') settings().sendZeroAs = line[0];
    if (line[1] == '1' || line[1] == 'A') settings().sendOneAs = line[1];
    if (line[2] == '9' || line[2] == 'N') settings().sendNineAs = line[2];
    long speed = fieldNumber(line.substr(3, 2));
    settings().cwSpeedStep = speed >= 1 && speed <= 22 ? static_cast<int>(speed) : 14;
    auto ptt = static_cast<uint16_t>(fieldNumber(line.substr(5, 3)));
    if (ptt <= 1000) settings().pttDelayMs = ptt;
    auto calibration = static_cast<uint16_t>(fieldNumber(line.substr(8, 3)));
    if (calibration >= 1 && calibration <= 999) {
        settings().speedCalibration = calibration;
        platform::writeLine("Ok!");
    } else {
        settings().speedCalibration = 250;
    }
}

// A number in decimal, cut to its first three characters, with leading zeros to three.
std::string threeDigits(int value) {
    std::string text = std::to_string(value).substr(0, 3);
    return std::string(3 - text.size(), '0') + text;
}

}  // namespace

long fieldNumber(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i == text.size()) return 0;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        if (value > 2147483647L) return 0;
    }
    return negative ? -value : value;
}

void readConfiguration() {
    platform::TextFile file;
    if (file.open(fileName, platform::TextFile::Mode::Read) != 0) return;
    platform::setNormalAttributes(fileName);
    std::string line;
    for (int number = 1; file.readLine(line, lineCapacity); ++number) {
        switch (number) {
            case 1: readCallsignLine(line); break;
            case 2: readChoicesLine(line); break;
            case 3: entry().sentText = line; break;
            case 4: readKeyingLine(line); break;
            default: break;
        }
    }
    file.close();
}

void writeConfiguration() {
    std::string speed = (settings().cwSpeedStep < 10 ? "0" : "") + std::to_string(settings().cwSpeedStep);
    platform::setNormalAttributes(fileName);
    platform::TextFile file;
    file.openChecked(fileName, platform::TextFile::Mode::Replace);
    file.writeLine(settings().ownCall);
    file.writeLine(std::to_string(entry().band) + std::to_string(static_cast<int>(entry().mode)) +
                   std::to_string(static_cast<int>(settings().loggingMode)) +
                   std::to_string(settings().cwPort) + std::to_string(settings().categoryIndex));
    file.writeLine(entry().sentText);
    file.writeLine(std::string{settings().sendZeroAs, settings().sendOneAs, settings().sendNineAs} + speed +
                   threeDigits(settings().pttDelayMs) + threeDigits(settings().speedCalibration));
    file.closeChecked();
}

}  // namespace tavrix
