#include "platform/text_screen.h"

#include <cassert>

#include "platform/cp437.h"

namespace platform {

void TextScreen::setWindow(int left, int top, int right, int bottom) {
    if (!validRectangle(left, top, right, bottom)) return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    cursorX_ = left;
    cursorY_ = top;
    wrapPending_ = false;
}

void TextScreen::clearWindow() {
    for (int y = top_; y <= bottom_; ++y)
        for (int x = left_; x <= right_; ++x) cells_[index(x, y)] = Cell{' ', attr_};
    cursorX_ = left_;
    cursorY_ = top_;
    wrapPending_ = false;
    ++version_;
}

void TextScreen::gotoXY(int column, int row) {
    int x = left_ + column - 1;
    int y = top_ + row - 1;
    if (column < 1 || row < 1 || x > right_ || y > bottom_) return;
    cursorX_ = x;
    cursorY_ = y;
    wrapPending_ = false;
}

void TextScreen::write(std::string_view text) {
    for (char c : text) write(c);
}

void TextScreen::write(char c) {
    if (wrapPending_) writeLine();
    cells_[index(cursorX_, cursorY_)] = Cell{static_cast<uint8_t>(c), attr_};
    ++version_;
    if (cursorX_ == right_)
        wrapPending_ = true;
    else
        ++cursorX_;
}

void TextScreen::writeLine() {
    wrapPending_ = false;
    cursorX_ = left_;
    if (++cursorY_ > bottom_) {
        cursorY_ = bottom_;
        scrollUp();
    }
}

void TextScreen::scrollUp() {
    for (int y = top_; y < bottom_; ++y)
        for (int x = left_; x <= right_; ++x) cells_[index(x, y)] = cells_[index(x, y + 1)];
    for (int x = left_; x <= right_; ++x) cells_[index(x, bottom_)] = Cell{' ', attr_};
    ++version_;
}

SavedCells TextScreen::save(int left, int top, int right, int bottom) const {
    if (!validRectangle(left, top, right, bottom)) return {};
    SavedCells saved{left, top, right, bottom, {}};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) saved.cells.push_back(cells_[index(x, y)]);
    return saved;
}

void TextScreen::restore(const SavedCells& saved) {
    assert(saved.cells.size() ==
           static_cast<size_t>((saved.right - saved.left + 1) * (saved.bottom - saved.top + 1)));
    auto from = saved.cells.begin();
    for (int y = saved.top; y <= saved.bottom; ++y)
        for (int x = saved.left; x <= saved.right; ++x) cells_[index(x, y)] = *from++;
    ++version_;
}

std::string TextScreen::text(int column, int row, int length) const {
    std::string out;
    for (int x = column; x < column + length && x <= columns; ++x)
        appendUtf8(out, cp437ToUnicode(cell(x, row).ch));
    return out;
}

}  // namespace platform
