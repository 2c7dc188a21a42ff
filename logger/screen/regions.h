#pragma once
// The operating screen's regions: one table of named rectangles (screen columns and rows,
// inclusive) that every room draws into by name.

namespace tavrix {

struct Region {
    int left, top, right, bottom;
};

namespace region {

inline constexpr Region wholeScreen{1, 1, 80, 25};

// The title bar, its right-hand part over the check area, and the area below it.
inline constexpr Region titleBar{1, 1, 80, 1};
inline constexpr Region titleRight{55, 1, 80, 1};
inline constexpr Region operatingArea{1, 2, 80, 22};

// The log box: its inside with the editor's marker column, and the recent contacts.
inline constexpr Region logBoxInside{3, 14, 53, 20};
inline constexpr Region recentContacts{4, 14, 53, 20};

// The entry line (row 21) and its places.
inline constexpr Region entryLine{3, 21, 53, 21};
inline constexpr Region bandLabel{4, 21, 7, 21};
inline constexpr Region modeLabel{8, 21, 11, 21};
inline constexpr Region hourPlace{11, 21, 13, 21};
inline constexpr Region minutePlace{14, 21, 16, 21};
inline constexpr Region secondPlace{17, 21, 20, 21};
inline constexpr Region callWindow{20, 21, 32, 21};  // 12 characters and the cursor
inline constexpr Region sentNumber{33, 21, 37, 21};
inline constexpr Region numberWindow{38, 21, 42, 21};    // 4 characters and the cursor
inline constexpr Region numberAndMarks{38, 21, 53, 21};  // the number field, DUPE and CALL?
inline constexpr Region dupeMark{44, 21, 53, 21};
inline constexpr Region callMark{47, 21, 52, 21};

// The right-hand area: the check area, the help window in its upper part, and the rows
// under it that hold a dupe's details or the "needed on" bands.
inline constexpr Region checkArea{55, 2, 80, 20};
inline constexpr Region helpWindow{55, 2, 80, 18};
inline constexpr Region checkFooter{55, 19, 80, 20};

// The status strip (row 21), the sender line (row 22) and the F-key bar.
inline constexpr Region statusStrip{55, 21, 80, 21};
inline constexpr Region halfBaudPlace{56, 21, 79, 21};  // the half-baud label, the CW dialogs
inline constexpr Region neededMultArrow{80, 21, 80, 22};
inline constexpr Region statusArea{55, 21, 80, 22};  // the strip and the sender line
inline constexpr Region senderLabel{55, 22, 72, 22};
inline constexpr Region speed{73, 22, 80, 22};
inline constexpr Region cwPanel{1, 23, 80, 25};
inline constexpr Region sendingStyleBox{65, 23, 78, 25};
inline constexpr Region sendingStyleText{67, 24, 78, 25};  // VEGA or LYRA, CQ or Search

// Dialogs' places on the operating screen.
inline constexpr Region sendAsPrompt{55, 21, 79, 21};
inline constexpr Region speedDigits{73, 22, 75, 22};
inline constexpr Region quitQuestion{9, 22, 47, 22};  // over the log box's bottom edge
inline constexpr Region notePrompt{3, 22, 53, 22};    // over the log box's bottom edge

}  // namespace region
}  // namespace tavrix
