#pragma once
// The box both programs draw: double top and left edges, single right and bottom edges.

namespace platform {

// In window coordinates of the current window and in the given text colour.
void drawBox(int left, int top, int right, int bottom, int colour);

}  // namespace platform
