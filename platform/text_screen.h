#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One character cell: a code page 437 character and its colour attribute
// (text colour in the low four bits, background in bits 4..6).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    int textColour() const { return attr & 0x0F; }
    int background() const { return (attr >> 4) & 0x07; }
    bool operator==(const Cell&) const = default;
};

// The cells of a rectangle (screen columns and rows, inclusive), kept to be put back.
struct SavedCells {
    int left = 1, top = 1, right = 0, bottom = 0;  // empty until saved
    std::vector<Cell> cells;
};

// The 80x25 text screen with a current window, as the logic sees it. Positions given to
// the window operations are relative to the window; output wraps at the window's right
// edge and scrolls the window below its last row. A character written into the last column
// leaves the wrap pending until the next character, so a text that exactly fills a row of
// the window stays in place. Both backends share it.
class TextScreen {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;

    // Make the rectangle (screen columns and rows, inclusive) the window; an invalid
    // rectangle is ignored. The cursor goes to the window's top-left corner.
    void setWindow(int left, int top, int right, int bottom);
    void clearWindow();
    void gotoXY(int column, int row);
    int whereX() const { return cursorX_ - left_ + 1; }
    int whereY() const { return cursorY_ - top_ + 1; }
    void setTextColour(int colour) { attr_ = static_cast<uint8_t>((attr_ & 0x70) | (colour & 0x0F)); }
    void setBackground(int colour) {
        attr_ = static_cast<uint8_t>((attr_ & 0x0F) | ((colour & 0x07) << 4));
    }
    void write(std::string_view text);
    void write(char c);
    void writeLine();

    // The rectangle's cells as they are now; an invalid rectangle saves nothing.
    SavedCells save(int left, int top, int right, int bottom) const;
    // Puts saved cells back where they were; the window, cursor and colours stay.
    void restore(const SavedCells& saved);

    const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
    // The characters of a row from a column, as UTF-8 (what the user reads there).
    std::string text(int column, int row, int length) const;
    std::string rowText(int row) const { return text(1, row, columns); }
    int cursorColumn() const { return cursorX_; }
    int cursorRow() const { return cursorY_; }
    // Raised on every change of the cells, so a renderer knows when to send a frame.
    uint64_t version() const { return version_; }

private:
    static int index(int column, int row) { return (row - 1) * columns + (column - 1); }
    static bool validRectangle(int left, int top, int right, int bottom) {
        return left >= 1 && top >= 1 && right <= columns && bottom <= rows && left <= right &&
               top <= bottom;
    }
    void scrollUp();

    std::array<Cell, columns * rows> cells_{};
    int left_ = 1, top_ = 1, right_ = columns, bottom_ = rows;
    int cursorX_ = 1, cursorY_ = 1;
    uint8_t attr_ = 0x07;
    bool wrapPending_ = false;
    uint64_t version_ = 0;
};

// A window wide enough shows a side panel beside the screen: the first columns of a second
// TextScreen at the window's columns 81 to 104, on the same rows (Backend::sidePanel).
constexpr int sidePanelColumns = 24;
constexpr int sidePanelWindowWidth = TextScreen::columns + sidePanelColumns;

}  // namespace platform
