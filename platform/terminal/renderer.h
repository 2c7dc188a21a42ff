#pragma once
// Sends the 80x25 cells to a terminal: only the cells that changed since the last frame,
// with cursor moves, colours and code page 437 glyphs as UTF-8, in one string per frame.
#include <array>
#include <string>

#include "platform/text_screen.h"

namespace platform {

class Renderer {
public:
    explicit Renderer(int colourCount = 16) : colourCount_(colourCount) {}

    // The bytes that bring the terminal from the last frame to this screen (nothing when
    // nothing changed). The cursor is shown at the screen's cursor when `showCursor`, else
    // hidden; it is hidden too on a cell whose text colour is its background colour. The
    // side panel's first sidePanelColumns columns go to the terminal's columns 81 and on;
    // a panel shown before and none now leaves those columns blank.
    std::string frame(const TextScreen& screen, bool showCursor, const TextScreen* side = nullptr);
    // The terminal's contents are unknown (start, resize, resume): the next frame is whole.
    // The caller has cleared the terminal, the side panel's columns with it.
    void invalidate() {
        known_ = false;
        sideKnown_ = false;
        sideShown_ = false;
        cursor_ = Cursor{};
    }
    void setColourCount(int count) { colourCount_ = count; }
    // Something else was drawn over the row: the next frame draws it whole.
    void invalidateRow(int row) {
        for (int c = 0; c < TextScreen::columns; ++c) shown_[(row - 1) * TextScreen::columns + c].attr ^= 0x80;
    }

private:
    void appendAttribute(std::string& out, uint8_t attr) const;

    struct Cursor {
        bool visible = false;
        int column = 0, row = 0;
        bool operator==(const Cursor&) const = default;
    };

    std::array<Cell, TextScreen::columns * TextScreen::rows> shown_{};
    std::array<Cell, sidePanelColumns * TextScreen::rows> shownSide_{};
    bool sideKnown_ = false;  // the side panel's columns hold shownSide_
    bool sideShown_ = false;  // something of a side panel may stand in its columns
    Cursor cursor_;
    bool known_ = false;
    int colourCount_;
};

}  // namespace platform
