#pragma once

namespace tavrix {

// Builds the table that names the handler of every character key.
void buildKeyHandlerTable();

}  // namespace tavrix
