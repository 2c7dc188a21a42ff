#include "logger/state/log_book.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace tavrix {
namespace {

constexpr long recordBytes = 48;

}  // namespace

LogBook::Id LogBook::newId(const QsoRecord& contact) {
    // The record's own characters and the number of contacts added before it, hashed twice
    // with FNV-1a (64 bits) from two seeds.
    uint64_t first = 0xcbf29ce484222325ULL, second = 0x84222325cbf29ce4ULL;
    auto hash = [&](std::string_view text) {
        for (unsigned char c : text) {
            first = (first ^ c) * 0x100000001b3ULL;
            second = (second ^ c) * 0x100000001b3ULL;
        }
    };
    for (std::string_view field : {contact.date.view(), contact.band.view(), contact.mode.view(), contact.time.view(),
                                   contact.call.view(), contact.sent.view(), contact.received.view(),
                                   contact.frequency.view()})
        hash(field);
    const uint64_t number = static_cast<uint64_t>(added_++);
    hash(std::string_view(reinterpret_cast<const char*>(&number), sizeof number));
    // Each hash in 16 hexadecimal digits, the highest first, two digits a byte.
    static constexpr auto pairs = [] {
        std::array<std::array<char, 2>, 256> table{};
        for (size_t b = 0; b < table.size(); ++b) table[b] = {"0123456789abcdef"[b >> 4], "0123456789abcdef"[b & 15]};
        return table;
    }();
    Id id;
    for (size_t i = 0; i < 8; ++i) {
        std::memcpy(&id[2 * i], pairs[(first >> (56 - 8 * i)) & 255].data(), 2);
        std::memcpy(&id[16 + 2 * i], pairs[(second >> (56 - 8 * i)) & 255].data(), 2);
    }
    return id;
}

bool LogBook::add(const QsoRecord& contact) {
    if (count() < qsoListCapacity && platform::largestFreeBlock() >= recordBytes) {
        records_.push_back(contact);
        ids_.push_back(newId(contact));
        ++revision_;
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

std::string_view LogBook::idOf(int number) const {
    assert(number >= 1 && number <= count());
    const Id& id = ids_[static_cast<size_t>(number - 1)];
    return {id.data(), id.size()};
}

void LogBook::replace(int number, const QsoRecord& contact) {
    assert(number >= 1 && number <= count());
    records_[static_cast<size_t>(number - 1)] = contact;
    ++revision_;
}

void LogBook::erase(int number) {
    assert(number >= 1 && number <= count());
    records_.erase(records_.begin() + (number - 1));
    ids_.erase(ids_.begin() + (number - 1));
    ++revision_;
    for (KeptLine& line : damaged_)
        if (line.contactsBefore >= number) --line.contactsBefore;
}

void LogBook::deleteLast() {
    assert(!empty());
    undoSlot_ = records_.back().unscored();
    undoId_ = ids_.back();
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
    ids_.push_back(undoId_);
    ++revision_;
    for (size_t i = damaged_.size() - followedUndo_; i < damaged_.size(); ++i)
        damaged_[i].contactsBefore = count();
    clearUndo();
    return true;
}

}  // namespace tavrix
