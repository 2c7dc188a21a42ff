// The terminal key decoder on any bytes, in both locales: every call consumes bytes or
// waits for more, and a whole input always decodes to its end once the Esc time is over.
#include <cstdint>
#include <string>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool utf8 : {true, false}) {
        platform::KeyDecoderSettings settings;
        settings.utf8 = utf8;
        std::string rest(reinterpret_cast<const char*>(data), size);
        while (!rest.empty()) {
            platform::DecodedKey now = platform::decodeKey(rest, 0, settings);
            if (now.status != platform::DecodedKey::Status::Partial && now.length == 0)
                __builtin_trap();
            platform::DecodedKey k = platform::decodeKey(rest, platform::escTimeoutMs, settings);
            if (k.status == platform::DecodedKey::Status::Partial || k.length == 0 ||
                k.length > rest.size())
                __builtin_trap();
            if (k.status == platform::DecodedKey::Status::Complete && (k.count < 1 || k.count > 2))
                __builtin_trap();
            rest.erase(0, k.length);
        }
    }
    return 0;
}
