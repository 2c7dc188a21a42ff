#pragma once

namespace tavrix {

// Redraws the last seven contacts in the log box.
void showRecentContacts();
// The log editor over the whole log, until the operator leaves it.
void editLog();

}  // namespace tavrix
