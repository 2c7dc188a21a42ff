#pragma once
// What the programs beside the logger were last told: the contacts as they were sent, by
// id, and the radio's last reading.
#include <map>
#include <optional>
#include <string>

#include "logger/state/qso_record.h"

namespace tavrix {

struct Broadcasting {
    bool started = false;
    long revision = -1;                     // the log book's revision they were told of
    std::map<std::string, QsoRecord> sent;  // by the contact's id
    std::optional<long> radioHz;            // the radio's frequency and mode as last sent
    bool radioCw = false;
};

}  // namespace tavrix
