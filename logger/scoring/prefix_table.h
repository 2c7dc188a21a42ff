#pragma once

namespace tavrix {

// Loads the areas of DXCC.lst.
void loadPrefixTable();

}  // namespace tavrix
