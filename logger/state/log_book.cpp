#include "logger/state/log_book.h"

#include <cassert>

#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long recordBytes = 48;

}  // namespace

bool LogBook::add(const QsoRecord& contact) {
    if (count() < qsoListCapacity && platform::largestFreeBlock() >= recordBytes) {
        records_.push_back(contact);
        undoOvertaken_ = undoSlot_.has_value();
        return true;
    }
    ++notKept_;
    return false;
}

const QsoRecord& LogBook::at(int number) const {
    assert(number >= 1 && number <= count());
    return records_[static_cast<size_t>(number - 1)];
}

void LogBook::replace(int number, const QsoRecord& contact) {
    assert(number >= 1 && number <= count());
    records_[static_cast<size_t>(number - 1)] = contact;
}

void LogBook::erase(int number) {
    assert(number >= 1 && number <= count());
    records_.erase(records_.begin() + (number - 1));
    for (KeptLine& line : damaged_)
        if (line.contactsBefore >= number) --line.contactsBefore;
}

void LogBook::deleteLast() {
    assert(!empty());
    undoSlot_ = records_.back().unscored();
    undoOvertaken_ = false;
    followedUndo_ = 0;
    for (const KeptLine& line : damaged_) followedUndo_ += line.contactsBefore == count();
    erase(count());
}

void LogBook::clearUndo() {
    undoSlot_.reset();
    undoOvertaken_ = false;
    followedUndo_ = 0;
}

bool LogBook::undelete() {
    if (!undoSlot_ || undoOvertaken_) return false;
    records_.push_back(*undoSlot_);
    for (size_t i = damaged_.size() - followedUndo_; i < damaged_.size(); ++i)
        damaged_[i].contactsBefore = count();
    clearUndo();
    return true;
}

}  // namespace tavrix
