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
}

void LogBook::deleteLast() {
    assert(!empty());
    undoSlot_ = records_.back().unscored();
    records_.pop_back();
}

bool LogBook::undelete() {
    if (!undoSlot_) return false;
    records_.push_back(*undoSlot_);
    undoSlot_.reset();
    return true;
}

}  // namespace tavrix
