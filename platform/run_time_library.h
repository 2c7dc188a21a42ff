#pragma once
// Libraries opened at run time, when a feature first needs them, so that no program links
// what it may never use: the radio's, the sound's and the sound files'.
#include <dlfcn.h>

namespace platform {

// The library by its versioned name, for the rest of the program's life (never closed: a
// thread held up inside it may still be there); null when it is not installed.
inline void* openLibrary(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// One of its functions, null when it has none of that name.
template <typename F>
void bindFunction(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
}

}  // namespace platform
