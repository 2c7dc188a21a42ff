/*
 * Keeps a text and a cursor and changes them by one key at a time under the rules given by the
 * field. apply sorts the key into a cursor move, a deletion or a typed character and reports
 * whether anything was done, so a dialog can use a refused key itself. The public functions that
 * change text or cursor end in checkInvariants, which asserts that the cursor lies within the text
 * and the text within the capacity.
 */
#include "logger/screen/line_editor.h"

#include <algorithm>
#include <cassert>

namespace tavrix {

namespace scan = platform::scan;
namespace keycode = platform::keycode;

LineEditor::LineEditor(Rules rules, std::string_view text, size_t cursor)
    : rules_(rules), text_(text.substr(0, std::min(text.size(), rules.capacity))) {
    assert(rules_.accepts != nullptr);
    // Padded before the cursor is set, so a default cursor lands after the last place, not after
    // the given text.
    if (rules_.places) text_.resize(rules_.capacity, ' ');
    cursor_ = cursor == std::string::npos ? text_.size() : cursor;
    checkInvariants();
}

void LineEditor::checkInvariants() const {
    assert(cursor_ <= text_.size());
    assert(text_.size() <= rules_.capacity);
    assert(!rules_.places || text_.size() == rules_.capacity);
}

size_t LineEditor::endStop() const {
    // This limits End and Right only: with eight places End goes to 7, while typing on the last
    // place still moves the cursor to 8.
    if (rules_.endOnLastPlace && !text_.empty()) return text_.size() - 1;
    return text_.size();
}

void LineEditor::erase(size_t at) {
    text_.erase(at, 1);
    if (rules_.places) text_.push_back(' ');
}

bool LineEditor::type(int code) {
    if (rules_.upperCase) code = platform::upperCase(code);
    if (!rules_.accepts(code)) return false;
    const char c = static_cast<char>(code);
    switch (rules_.typing) {
        case Typing::Insert:
            // A field of places is always full, so it needs one of the other two ways of typing.
            if (text_.size() >= rules_.capacity) return false;
            text_.insert(cursor_, 1, c);
            break;
        case Typing::InsertPushingOut:
            if (cursor_ >= rules_.capacity) return false;
            text_.insert(cursor_, 1, c);
            // The text is one over the capacity only between these two lines.
            if (text_.size() > rules_.capacity) text_.pop_back();
            break;
        case Typing::Overwrite:
            if (cursor_ >= rules_.capacity) return false;
            if (cursor_ < text_.size())
                text_[cursor_] = c;
            else
                text_.push_back(c);
            break;
    }
    ++cursor_;
    return true;
}

bool LineEditor::apply(platform::Key key) {
    bool took = false;
    if (key.extended) {
        switch (key.code) {
            case scan::home:
                cursor_ = 0;
                took = true;
                break;
            case scan::end:
                cursor_ = endStop();
                took = true;
                break;
            case scan::left:
                took = cursor_ > 0;
                if (took) --cursor_;
                break;
            case scan::right:
                took = cursor_ < endStop();
                if (took) ++cursor_;
                break;
            case scan::del:
                took = cursor_ < text_.size();
                if (took) erase(cursor_);
                break;
            default: break;
        }
    } else if (key.code == keycode::backspace) {
        took = cursor_ > 0;
        // The cursor steps back first: "ABC" with the cursor at 2 becomes "AC" with the cursor at
        // 1.
        if (took) erase(--cursor_);
    } else {
        // Enter, Esc and Tab come here too, so the field's accepts function has to refuse them if
        // the dialog is to get them.
        took = type(key.code);
    }
    checkInvariants();
    return took;
}

void LineEditor::moveTo(size_t cursor) {
    cursor_ = cursor;
    checkInvariants();
}

void LineEditor::clear() {
    text_.clear();
    if (rules_.places) text_.resize(rules_.capacity, ' ');
    cursor_ = 0;
    checkInvariants();
}

}  // namespace tavrix
