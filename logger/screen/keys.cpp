/*
 * Turns the platform's codes into Key values: a first code of 0 announces an extended key, whose
 * scan code is read next.
 */
#include "logger/screen/keys.h"

#include "platform/platform.h"

namespace tavrix {

Key nextKey() {
    int code = platform::readKey();
    if (code != 0) return {code, false};
    return {platform::readKey(), true};
}

int upperCase(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

}  // namespace tavrix
