# Shared build options: C++20, warnings as errors, optional sanitizers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

option(TAVRIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVRIX_FUZZ "Build the libFuzzer targets (clang), instrumented, with the sanitizers" OFF)
if(TAVRIX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVRIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors in the project's own builds and CI (scripts/build.sh turns this on);
# a packager's build with a newer compiler only warns.
option(TAVRIX_WERROR "Treat warnings as errors" OFF)

function(tavrix_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(TAVRIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Hardened like Debian's own builds: checked string and memory functions where the
  # optimiser can see buffer sizes, and a read-only table of library calls bound at start.
  if(NOT TAVRIX_SANITIZE AND NOT TAVRIX_FUZZ)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
  endif()
  # GCC 12 reports false -Wrestrict overlaps in std::string concatenation (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# The two programs carry the C++ runtime in themselves: a start then binds a few C library
# symbols instead of thousands of the runtime's, which was a fifth of its CPU. The tests
# and benchmarks link it shared, as GoogleTest and Google Benchmark do.
function(tavrix_program target)
  tavrix_options(${target})
  if(NOT TAVRIX_SANITIZE AND NOT TAVRIX_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
