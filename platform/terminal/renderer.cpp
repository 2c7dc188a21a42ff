#include "platform/terminal/renderer.h"

#include "platform/cp437.h"

namespace platform {
namespace {

// PC colour numbers 0..7 (black, blue, green, cyan, red, magenta, brown, grey) in ANSI order.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

void appendMove(std::string& out, int column, int row) {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
}

}  // namespace

void Renderer::appendAttribute(std::string& out, uint8_t attr) const {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    bool bright = fg >= 8;
    out += "\x1b[0;";
    if (bright && colourCount_ < 16) out += "1;";
    appendNumber(out, (bright && colourCount_ >= 16 ? 90 : 30) + ansiColour[fg & 7]);
    out += ';';
    appendNumber(out, 40 + ansiColour[bg]);
    out += 'm';
}

std::string Renderer::frame(const TextScreen& screen, bool showCursor, const TextScreen* side) {
    std::string cells;
    int attr = -1;
    int nextColumn = 0, nextRow = 0;  // where the terminal's cursor stands after the last glyph
    // The cells of one screen's columns 1..width that changed, at the terminal's columns
    // from `offset` + 1.
    auto draw = [&](const TextScreen& from, int width, int offset, Cell* shownCells, bool known) {
        for (int row = 1; row <= TextScreen::rows; ++row) {
            for (int column = 1; column <= width; ++column) {
                const Cell& cell = from.cell(column, row);
                Cell& shown = shownCells[(row - 1) * width + column - 1];
                if (known && cell == shown) continue;
                if (offset + column != nextColumn || row != nextRow) appendMove(cells, offset + column, row);
                if (cell.attr != attr) {
                    appendAttribute(cells, cell.attr);
                    attr = cell.attr;
                }
                char32_t glyph = cp437ToUnicode(cell.ch);
                appendUtf8(cells, glyph == 0xA0 ? U' ' : glyph);
                shown = cell;
                nextColumn = offset + column + 1;
                nextRow = row;
            }
        }
    };
    draw(screen, TextScreen::columns, 0, shown_.data(), known_);
    known_ = true;
    if (side) {
        draw(*side, sidePanelColumns, TextScreen::columns, shownSide_.data(), sideKnown_);
        sideKnown_ = sideShown_ = true;
    } else if (sideShown_) {
        for (int row = 1; row <= TextScreen::rows; ++row) {
            appendMove(cells, TextScreen::columns + 1, row);
            cells += "\x1b[0m\x1b[K";
        }
        attr = -1;
        sideKnown_ = sideShown_ = false;
    }
    if (attr != -1) cells += "\x1b[0m";
    // A cursor parked on a cell drawn in its own background colour is not meant to be seen.
    const Cell& under = screen.cell(screen.cursorColumn(), screen.cursorRow());
    Cursor cursor{showCursor && under.textColour() != under.background(), screen.cursorColumn(),
                  screen.cursorRow()};
    if (cells.empty() && cursor == cursor_) return {};
    std::string out = "\x1b[?25l" + cells;
    if (cursor.visible) {
        appendMove(out, cursor.column, cursor.row);
        out += "\x1b[?25h";
    }
    cursor_ = cursor;
    return out;
}

}  // namespace platform
