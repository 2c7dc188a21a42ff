// The line editor behind every text field: one key at a time on a text with a cursor.
#include "logger/screen/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"

namespace {

using tavrix::LineEditor;
using Typing = LineEditor::Typing;

bool letterOrDigit(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool upperOrDigit(int c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool digit(int c) { return c >= '0' && c <= '9'; }

// The kinds of field the logger has.
constexpr LineEditor::Rules insert5{5, letterOrDigit};                          // a form field
constexpr LineEditor::Rules upper5{5, upperOrDigit, Typing::Insert, true};      // the station
constexpr LineEditor::Rules pushing4{4, digit, Typing::InsertPushingOut};       // the number
constexpr LineEditor::Rules places3{3, digit, Typing::Overwrite, false, true};  // PTT delay
constexpr LineEditor::Rules lastPlace2{2, digit, Typing::Overwrite, false, true, true};  // speed
constexpr LineEditor::Rules overwrite3{3, letterOrDigit, Typing::Overwrite};  // free, typed over

constexpr size_t atEnd = std::string::npos;

struct Row {
    const char* name;
    LineEditor::Rules rules;
    const char* text;
    size_t cursor;
    const char* keys;   // key names (platform/keys.h)
    const char* taken;  // per key: + the editor took it, - it did not
    const char* expectedText;
    size_t expectedCursor;
};

const Row rows[] = {
    // Typing into a text that grows to its capacity.
    {"typed at the end", insert5, "", 0, "a b 1", "+++", "ab1", 3},
    {"typed in the middle", insert5, "abde", 2, "c", "+", "abcde", 3},
    {"typed at the start", insert5, "bc", 0, "a", "+", "abc", 1},
    {"a full text takes none", insert5, "abcde", 2, "x", "-", "abcde", 2},
    {"a character not accepted", insert5, "ab", 2, "/ Space", "--", "ab", 2},
    {"upper-cased first", upper5, "", 0, "d l 1 /", "+++-", "DL1", 3},
    {"longer text keeps its start", insert5, "abcdefg", atEnd, "End", "+", "abcde", 5},
    // Moving.
    {"Home and End", insert5, "abc", 1, "End Home", "++", "abc", 0},
    {"Left and Right", insert5, "abc", 1, "Right Right Left", "+++", "abc", 2},
    {"Right stops after the text", insert5, "abc", 2, "Right Right", "+-", "abc", 3},
    {"Left stops at the start", insert5, "abc", 1, "Left Left", "+-", "abc", 0},
    // Deleting.
    {"Backspace", insert5, "abc", 3, "Backspace Backspace", "++", "a", 1},
    {"Backspace at the start", insert5, "abc", 0, "Backspace", "-", "abc", 0},
    {"Del", insert5, "abc", 1, "Del", "+", "ac", 1},
    {"Del at the end", insert5, "abc", 3, "Del", "-", "abc", 3},
    // Keys of the dialogs, not of the editor.
    {"finishing keys", insert5, "abc", 1, "Enter Esc Tab Up Down PgUp Ins F1 Alt+X Ctrl+Enter",
     "----------", "abc", 1},
    // A full text that makes room: its last character falls off.
    {"pushing out the last", pushing4, "1234", 1, "9", "+", "1923", 2},
    {"filling up, then none at the end", pushing4, "12", atEnd, "3 4 5", "++-", "1234", 4},
    {"none at the capacity", pushing4, "1234", 4, "9", "-", "1234", 4},
    // Places: the text is blank-padded to its capacity and typed over.
    {"places are blank-padded", places3, "25", 0, "Home", "+", "25 ", 0},
    {"typed over", places3, "25", 0, "1 9", "++", "19 ", 2},
    {"none after the last place", places3, "123", 2, "4 5", "+-", "124", 3},
    {"Right and End go after the last place", places3, "5", 0, "Right Right Right Right End",
     "+++-+", "5  ", 3},
    {"Backspace leaves a blank at the end", places3, "123", 2, "Backspace", "+", "13 ", 1},
    {"Del leaves a blank at the end", places3, "123", 0, "Del", "+", "23 ", 0},
    {"stops on the last place", lastPlace2, "28", 0, "Right Right End", "+-+", "28", 1},
    {"typing goes past the last place", lastPlace2, "28", 1, "5 6", "+-", "25", 2},
    {"End from past the last place", lastPlace2, "25", 2, "Right End", "-+", "25", 1},
    // Typed over a text that grows.
    {"typed over, then added", overwrite3, "ab", 1, "x y z", "++-", "axy", 3},
};

TEST(LineEditor, Keys) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LineEditor editor(row.rules, row.text, row.cursor);
        std::string taken;
        for (platform::Key key : platform::keysNamed(row.keys))
            taken += editor.apply(key) ? '+' : '-';
        EXPECT_EQ(taken, row.taken);
        EXPECT_EQ(editor.text(), row.expectedText);
        EXPECT_EQ(editor.cursor(), row.expectedCursor);
        EXPECT_EQ(editor.column(), static_cast<int>(row.expectedCursor) + 1);
    }
}

TEST(LineEditor, ClearAndMoveTo) {
    LineEditor text(insert5, "abc");
    text.clear();
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(text.cursor(), 0u);
    LineEditor places(places3, "12", 2);
    places.clear();
    EXPECT_EQ(places.text(), "   ");
    places.moveTo(3);
    EXPECT_EQ(places.cursor(), 3u);
}

TEST(LineEditor, TypingCanChange) {
    LineEditor line({6, letterOrDigit, Typing::Overwrite, false, true}, "ab", 0);
    line.apply(platform::Key{'x', false});
    line.setTyping(Typing::InsertPushingOut);
    line.apply(platform::Key{'y', false});
    EXPECT_EQ(line.text(), "xyb   ");
    EXPECT_EQ(line.cursor(), 2u);
}

TEST(LineEditorDeathTest, TheCursorStaysWithinTheText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(LineEditor(insert5, "abc", 4), "cursor_ <= text_.size()");
    EXPECT_DEBUG_DEATH(LineEditor(insert5, "abc").moveTo(4), "cursor_ <= text_.size()");
}

}  // namespace
