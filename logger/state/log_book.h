#pragma once
// The contacts in memory, oldest first, with the lines of the log kept as they stood and
// the contact deleted last. The commit, the start-up's reading of the log, the log editor
// and delete/undelete change it; counts are its containers' sizes.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logger/state/qso_record.h"

namespace tavrix {

constexpr int qsoListCapacity = 5000;

// A line of the log kept as it stood, with its place: the number of contacts before it.
struct KeptLine {
    std::string text;
    int contactsBefore = 0;
};

class LogBook {
  public:
    // Keeps the contact when there is room for it; a contact without room is counted as
    // not kept, and the log can then no longer be edited.
    bool add(const QsoRecord& contact);
    int count() const { return static_cast<int>(records_.size()); }
    int notKept() const { return notKept_; }
    bool empty() const { return records_.empty(); }
    const std::vector<QsoRecord>& records() const { return records_; }
    // The contact numbered from 1, oldest first.
    const QsoRecord& at(int number) const;
    const QsoRecord& last() const { return at(count()); }
    // A contact's id, the same for as long as it is in the book, edited or not, and the same
    // for the same contacts read in the same order: 32 hexadecimal digits.
    std::string_view idOf(int number) const;
    // Changes with every change of the book: what follows the book looks again only then.
    long revision() const { return revision_; }

    // The log editor's and the rescoring's changes to a kept contact. A kept line after an
    // erased contact stays after the contact before it.
    void replace(int number, const QsoRecord& contact);
    void erase(int number);

    // The last contact goes to the undo slot, unscored; undelete takes it back, and the kept
    // lines that followed it follow it again.
    void deleteLast();
    const std::optional<QsoRecord>& undoSlot() const { return undoSlot_; }
    // A contact joined the log after the deletion: it may have taken the deleted contact's
    // serial number, so the undo slot's contact may not come back.
    bool undoOvertaken() const { return undoOvertaken_; }
    void clearUndo();
    // The undo slot's contact back at the end; false when there is none or it was overtaken.
    bool undelete();

    // Lines of the previous log that begin like a contact but cannot be read whole: kept as
    // they stood, each after the contacts kept so far, in place in every rewrite.
    void keepDamaged(std::string line) { damaged_.push_back({std::move(line), count()}); }
    void clearDamaged() { damaged_.clear(); }
    const std::vector<KeptLine>& damagedLines() const { return damaged_; }

  private:
    using Id = std::array<char, 32>;  // kept in place: a read log of thousands allocates none
    Id newId(const QsoRecord& contact);

    std::vector<QsoRecord> records_;
    std::vector<Id> ids_;  // by record
    Id undoId_{};
    long added_ = 0;     // contacts ever added: no two get the same id
    long revision_ = 0;
    int notKept_ = 0;  // contacts of the log file there was no room for
    std::optional<QsoRecord> undoSlot_;
    std::vector<KeptLine> damaged_;  // in the order of their places
    size_t followedUndo_ = 0;        // the last kept lines, which followed the undo slot's contact
    bool undoOvertaken_ = false;
};

}  // namespace tavrix
