#pragma once
#include <string_view>
// TAVRIX.INI: the station's settings carried from one run to the next, four lines.

namespace tavrix {

// Reads TAVRIX.INI, counting in `settingsFound` what it supplied; a missing file changes
// nothing.
void readConfiguration();
void writeConfiguration();

// A field's text as a whole as a signed decimal number, leading blanks allowed; any other
// text counts as 0.
long fieldNumber(std::string_view text);

}  // namespace tavrix
