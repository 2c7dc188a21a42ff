#pragma once

namespace tavrix {

// Redraws the last seven contacts in the log box.
void showRecentContacts();

}  // namespace tavrix
