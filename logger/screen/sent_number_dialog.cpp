#include "logger/screen/sent_number_dialog.h"

#include <algorithm>
#include <string>

#include "logger/screen/form_fields.h"
#include "logger/screen/panel.h"
#include "logger/state/contest_state.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

std::string beforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

bool confirms(Key key) {
    return key.is(keycode::enter) || key.is(keycode::tab) || key.is(keycode::ctrlEnter) ||
           key.isScan(scan::down);
}

}  // namespace

void sentNumberDialog() {
    const int r = ++setup().row;
    openPanel(5, r, 77, r, 7, 0);
    platform::write("Sent Nr:");
    LineEditor text({4, [](int c) { return c >= '0' && c <= '9'; }},
                    beforeFirstBlank(entry().sentText.str()));
    openPanel(14, r, 19, r, 7, 0);
    const TextField field{15, 19, r, 7, 0, false};
    for (;;) {
        Key key = editTextField(field, text);
        if (confirms(key) && !text.empty()) break;
    }
    takeSentNumber(text.text());
    entry().committedSentText = entry().sentText;
}

void takeSentNumber(std::string text) {
    text = beforeFirstBlank(text);
    if (text > "9999")
        text.clear();
    else
        std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
    entry().sentNumber = text.empty() ? 0 : std::stoi(text.substr(0, 4));
    entry().sentText = text;
}

}  // namespace tavrix
