#pragma once
// One Cabrillo log converted into an ADIF file, the same for the screens and the command
// line: the new file is written beside its name and put in place only when it holds QSOs.
// The log is read twice, and the records are written as they are made, so that memory
// does not grow with the log.
#include <cstddef>
#include <functional>
#include <string_view>

namespace logconv {

// logconv's exit codes: an ADIF file was written, or why not. A file that cannot be
// written ends the program with the platform's report and code 1.
enum class Exit {
    Written = 0,
    NotFound = 2,
    NotCabrillo = 3,
    OverwriteRefused = 4,
    Left = 5,
    Usage = 6,
    Unreadable = 7,
    SameAsInput = 8,
};

struct Conversion {
    size_t records = 0;  // QSOs written; none when the input holds none (the output, new or
                         // old, is then left as it was)
    size_t guessed = 0;  // records of lines that did not fit the layout
    size_t undated = 0;  // QSO lines without a date or a time: no record
    int readError = 0;   // the input could not be read: nothing written
};

// `output` "-" is standard output. `onRecord` is told the number of each record as it is
// made. The caller makes sure that the output is not the input.
Conversion convertCabrillo(std::string_view input, std::string_view output,
                           const std::function<void(size_t)>& onRecord);

}  // namespace logconv
