#pragma once

namespace tavrix {

// Makes sure the TRAINING mistakes list exists, with its header.
void createMistakesList();

}  // namespace tavrix
