/*
 * Fills the shared table of Morse patterns that the keyer reads by character code. Each digit is a
 * mark's length in units, and the keyer adds one unit of silence after it: "31" takes 3+1+1+1
 * units, then two more close the character.
 */
#include "logger/cw/morse.h"

#include <string_view>

#include "logger/state/contest_state.h"

namespace tavrix {
namespace {

// International Morse Code: "1" a dot, "3" a dash.
constexpr std::string_view letters[26] = {
    "13",   "3111", "3131", "311",  "1",    "1131", "331",  "1111", "11",
    "1333", "313",  "1311", "33",   "31",   "333",  "1331", "3313", "131",
    "111",  "3",    "113",  "1113", "133",  "3113", "3133", "3311"};
constexpr std::string_view digits[10] = {"33333", "13333", "11333", "11133", "11113",
                                         "11111", "31111", "33111", "33311", "33331"};
// The Russian letters А..Я on the codes 91..122.
constexpr std::string_view russian[32] = {
    "13",   "3111", "133",  "331",  "311",  "1",    "1113", "3311", "11",   "1333", "313",
    "1311", "33",   "31",   "333",  "1331", "131",  "111",  "3",    "113",  "1131", "1111",
    "3131", "3331", "3333", "3313", "3113", "3133", "3113", "11311", "1133", "1313"};

}  // namespace

void buildMorseTable() {
    auto& table = tables().morseTable;
    for (auto& entry : table) entry.clear();
    for (int i = 0; i < 26; ++i) table['A' + i] = letters[i];
    for (int i = 0; i < 10; ++i) table['0' + i] = digits[i];
    table['/'] = "31131";
    table['?'] = "113311";
    table['"'] = table['\''] = "11131";
    // These codes begin just past 'Z' (90), the keyer's upper limit for messages, so only
    // keyTypedCharacter keys them, and only when no external keyer is in use.
    for (int i = 0; i < 32; ++i) table[91 + i] = russian[i];
}

}  // namespace tavrix
