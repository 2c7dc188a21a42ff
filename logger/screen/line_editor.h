#pragma once
// The one editor of a line of text with a cursor, behind every text field: the set-up form,
// the notes line, the entry line, the WRITELOG date and time, the CW dialogs, the message
// editor and the log editor. It edits and draws nothing; each dialog draws it and handles
// its own finishing keys (Enter, Esc, Up, Down, a move to another field).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace tavrix {

class LineEditor {
public:
    // Which characters a field takes (tested after upper-casing, when the field upper-cases).
    using Accepts = bool (*)(int code);

    // How a typed character enters the text.
    enum class Typing {
        Insert,            // at the cursor; a full text takes none
        InsertPushingOut,  // at the cursor; a full text loses its last character, and a
                           // cursor at the capacity takes none
        Overwrite,         // over the character at the cursor, or added at the end; none at
                           // the capacity
    };

    struct Rules {
        size_t capacity;
        Accepts accepts;
        Typing typing = Typing::Insert;
        bool upperCase = false;  // letters are upper-cased before they are tested and typed
        // A field of places: the text always fills the capacity, a blank for each empty
        // place; a character erased leaves a blank at the end.
        bool places = false;
        // Right and End stop on the last place, not after it (a field of places).
        bool endOnLastPlace = false;
    };

    // The text (its first `capacity` characters; blank-padded for places) with the cursor
    // at `cursor` (0-based), or after the text.
    explicit LineEditor(Rules rules, std::string_view text = {}, size_t cursor = std::string::npos);

    // Applies one editing key: Home, End, Left, Right, Del, Backspace, or a character the
    // field accepts. True when the key did its work; false for any other key and for an
    // editing key with nothing to do at the cursor (Backspace or Left at the start, Del or
    // Right at the end, a character into a full field), which the dialog may then give a
    // meaning of its own.
    bool apply(platform::Key key);

    const std::string& text() const { return text_; }
    size_t cursor() const { return cursor_; }  // 0-based: 0 .. size()
    size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    size_t capacity() const { return rules_.capacity; }
    // The cursor's screen column in a window whose first column shows the first character.
    int column() const { return static_cast<int>(cursor_) + 1; }

    // A dialog's own rules: the cursor placed, the text emptied (blank places), the way of
    // typing changed (the log editor types over its template and into its free text).
    void moveTo(size_t cursor);
    void clear();
    void setTyping(Typing typing) { rules_.typing = typing; }

private:
    bool type(int code);
    void erase(size_t at);
    size_t endStop() const;
    void checkInvariants() const;

    Rules rules_;
    std::string text_;
    size_t cursor_ = 0;
};

}  // namespace tavrix
