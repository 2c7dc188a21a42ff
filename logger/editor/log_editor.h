#pragma once
#include <string>

#include "logger/state/qso_record.h"

namespace tavrix {

// A contact of the in-memory log as the log box shows it (48 characters).
std::string recentContactLine(const QsoRecord& record);
// Redraws the last seven contacts in the log box.
void showRecentContacts();
// The log editor over the whole log, until the operator leaves it.
void editLog();

}  // namespace tavrix
