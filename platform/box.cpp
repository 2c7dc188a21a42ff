#include "platform/box.h"

#include <string>

#include "platform/platform.h"

namespace platform {

void drawBox(int left, int top, int right, int bottom, int colour) {
    setTextColour(colour);
    gotoXY(left, top);
    write('\xC9' + std::string(right - left - 1, '\xCD') + '\xB8');
    for (int row = top + 1; row < bottom; ++row) {
        gotoXY(left, row);
        write('\xBA');
        gotoXY(right, row);
        write('\xB3');
    }
    gotoXY(left, bottom);
    write('\xD3' + std::string(right - left - 1, '\xC4') + '\xD9');
}

}  // namespace platform
