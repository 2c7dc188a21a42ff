#include "logger/editor/log_editor.h"

namespace tavrix {

void showRecentContacts() {}

void editLog() {}

}  // namespace tavrix
