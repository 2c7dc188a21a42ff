#include "logconv/converter.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "logconv/cabrillo_qso.h"
#include "logconv/conversion.h"
#include "platform/box.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace logconv {
namespace {

namespace scan = platform::scan;
namespace keycode = platform::keycode;
using platform::Key;

// A key with its letters upper-cased.
Key nextKey() { return platform::upperCase(platform::nextKey()); }

void panel(int left, int top, int right, int bottom, int background, int text, bool clear) {
    platform::setWindow(left, top, right, bottom);
    platform::setTextColour(text);
    platform::setBackground(background);
    if (clear) platform::clearWindow();
}

[[noreturn]] void endProgram(Exit code = Exit::Left) {
    panel(1, 1, 80, 25, 0, 7, true);
    platform::endProgram(static_cast<int>(code));
}

// What the operator chose: the input file and the stem of the output.
struct Choice {
    std::string foundName;
    std::string baseName;
};

void titleScreen() {
    panel(1, 1, 80, 25, 0, 7, true);
    platform::drawBox(5, 2, 35, 10, 7);
    platform::gotoXY(11, 2);
    platform::write(" CABRILLO to ADIF ");
    platform::gotoXY(21, 10);
    platform::write(" logconv ");
    panel(7, 3, 33, 9, 1, 15, true);
    platform::gotoXY(2, 2);
    platform::write("FileName: ");
}

void showInField(const std::string& text) {
    panel(18, 4, 33, 4, 1, 15, true);
    platform::write(text);
}

std::string readFileName() {
    std::string name;
    size_t cursor = 0;
    for (;;) {
        showInField(name);
        platform::gotoXY(static_cast<int>(cursor) + 1, 1);
        const bool wasEmpty = name.empty();
        Key key = nextKey();
        const int c = key.code;
        if (key.extended) {
            if (c == scan::altX) endProgram();
            if (c == scan::home) cursor = 0;
            if (c == scan::left && cursor > 0) --cursor;
            if (c == scan::right && cursor < name.size()) ++cursor;
            if (c == scan::end) cursor = name.size();
            if (c == scan::del && cursor < name.size()) name.erase(cursor, 1);
        } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '.' || c == '/') {
            if (name.size() < 12) name.insert(cursor++, 1, static_cast<char>(c));
        } else if (c == keycode::backspace) {
            if (cursor > 0) name.erase(--cursor, 1);
        } else if (c == keycode::esc) {
            name.clear();
            cursor = 0;
        } else if (c == keycode::enter && !wasEmpty) {
            return name;
        }
    }
}

void drawCandidate(const std::string& name, int row, bool selected) {
    if (selected) {
        panel(37, 4 + row, 38 + static_cast<int>(name.size()), 4 + row, 1, 15, true);
    } else {
        panel(37, 4 + row, 50, 4 + row, 0, 7, true);
    }
    platform::write(" " + name);
}

// Two to eight files share the stem: the operator picks one from the sorted list.
std::string chooseCandidate(std::vector<std::string> candidates) {
    std::sort(candidates.begin(), candidates.end());
    panel(41, 3, 44, 3, 0, 15, true);
    platform::write("\x18 \x19");
    const int last = static_cast<int>(candidates.size()) - 1;
    for (int i = 0; i <= last; ++i) drawCandidate(candidates[i], i, i == 0);
    int selected = 0;
    for (;;) {
        panel(36, 4, 36, 4, 0, 0, true);
        Key key = nextKey();
        if (key.is(keycode::enter) || key.is(keycode::ctrlEnter)) break;
        if (!key.extended) continue;
        int to = selected;
        switch (key.code) {
            case scan::up: to = selected == 0 ? last : selected - 1; break;
            case scan::down: to = selected == last ? 0 : selected + 1; break;
            case scan::home:
            case scan::pgUp: to = 0; break;
            case scan::end:
            case scan::pgDn: to = last; break;
            case scan::altX: endProgram();
            default: break;
        }
        if (to == selected) continue;
        drawCandidate(candidates[selected], selected, false);
        selected = to;
        drawCandidate(candidates[selected], selected, true);
    }
    panel(37, 3, 50, 12, 0, 0, true);
    return candidates[selected];
}

// The red box with two lines; it waits for a key.
void errorBox(const std::string& first, const std::string& second) {
    panel(8, 6, 31, 8, 4, 15, true);
    platform::writeLine(first);
    platform::write(second);
    nextKey();
}

[[noreturn]] void notFound(const std::string& name) {
    panel(8, 6, 33, 6, 1, 15, true);
    platform::write(name + " log is not found");
    platform::delay(1000);
    endProgram(Exit::NotFound);
}

// The output exists, `existing` as named on disk: N ends the program, Y or Enter go on.
void confirmOverwrite(const std::string& existing) {
    panel(10, 6, 30, 8, 4, 15, true);
    platform::writeLine("  File '" + existing + "'");
    platform::writeLine("  is already exist.");
    platform::write("  OverWrite (Y/N)?");
    platform::gotoXY(18, 3);
    for (;;) {
        Key key = nextKey();
        if (key.extended) continue;
        if (key.code == 'N') endProgram(Exit::OverwriteRefused);
        if (key.code == 'Y' || key.code == keycode::enter) break;
    }
    panel(10, 6, 30, 8, 1, 15, true);
}

// The logger's side files beside its log (notes, lock, copies, training mistakes, exports,
// settings): none of them is a Cabrillo log to offer.
bool sideFile(const std::string& name) {
    static constexpr const char* extensions[] = {".not", ".lck", ".old", ".bak", ".ubn", ".adi", ".cbr", ".ini"};
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(std::begin(extensions), std::end(extensions), extension) != std::end(extensions);
}

// The ADIF file of the stem as it stands on disk, whatever the case of its name.
std::string adifOnDisk(const std::string& baseName) {
    std::vector<std::string> found = platform::findFiles(baseName + ".adi", false);
    return found.empty() ? baseName + ".adi" : found.front();
}

Choice selectLogFile() {
    std::string typed = readFileName();
    std::replace(typed.begin(), typed.end(), '/', '-');
    Choice choice;
    size_t dot = typed.find('.');
    if (dot != std::string::npos) {
        if (typed.size() > 11) typed.resize(11);
        choice.baseName = typed.substr(0, std::min<size_t>(dot, 8));
        std::vector<std::string> found = platform::findFiles(typed, false);
        if (!found.empty()) choice.foundName = found.front();
    } else {
        choice.baseName = typed.substr(0, std::min<size_t>(typed.size(), 8));
        std::vector<std::string> found = platform::findFiles(choice.baseName, true);
        found.erase(std::remove_if(found.begin(), found.end(), sideFile), found.end());
        if (found.size() == 1) choice.foundName = found.front();
        if (found.size() > 1) {
            found.resize(std::min<size_t>(found.size(), 8));
            choice.foundName = chooseCandidate(found);
        }
    }
    if (choice.foundName.empty()) notFound(typed.substr(0, typed.find('.')));
    showInField(choice.foundName);
    if (platform::sameFile(choice.foundName, choice.baseName + ".adi")) {
        // The log is named like its ADIF file: converting would put the one over the other.
        errorBox(" The ADIF file would", " replace the log itself!");
        endProgram(Exit::SameAsInput);
    }
    if (!platform::findFiles(choice.baseName + ".adi", false).empty()) confirmOverwrite(adifOnDisk(choice.baseName));
    return choice;
}

void convertLog(const Choice& choice) {
    if (!platform::fileExists(choice.foundName)) {
        panel(8, 6, 33, 6, 0, 7, true);
        platform::writeLine(choice.foundName.substr(0, choice.foundName.find('.')) + " log is not found");
        platform::delay(1000);
        endProgram(Exit::NotFound);
    }
    platform::gotoXY(1, 1);
    platform::setWindow(8, 6, 33, 6);
    platform::write("Reading log:      QSOs");
    platform::setWindow(21, 6, 25, 7);
    const Conversion done = convertCabrillo(choice.foundName, choice.baseName + ".adi", [](size_t n) {
        std::string number = std::to_string(n);
        platform::writeLine(std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number);
    });
    if (done.readError) {
        panel(8, 6, 33, 7, 0, 7, true);
        platform::writeLine(choice.foundName);
        platform::write("cannot be read");
        platform::delay(1000);
        endProgram(Exit::Unreadable);
    }
    platform::setWindow(8, 6, 33, 7);
    if (done.records == 0) {
        // Nothing converted: an ADIF file already there stays as it was.
        errorBox(" Not \"Cabrillo\" format", " or no QSO in the log!");
        endProgram(Exit::NotCabrillo);
    }
    platform::write("Output file: '" + adifOnDisk(choice.baseName) + "'");
    // The lines read otherwise than by the layout, and those left out.
    std::string counts;
    if (done.guessed) counts = std::to_string(done.guessed) + " guessed";
    if (done.undated) counts += (counts.empty() ? "" : ", ") + std::to_string(done.undated) + " left out";
    if (!counts.empty()) {
        platform::gotoXY(1, 2);
        platform::write(counts);
    }
    for (int i = 0; i < 20 && !platform::keyAvailable(); ++i) platform::delay(40);
    panel(1, 1, 80, 25, 0, 7, true);
}

}  // namespace

void runLogconv() {
    platform::disableBreakCheck();
    titleScreen();
    convertLog(selectLogFile());
}

}  // namespace logconv
