#pragma once
// logconv: asks for a Cabrillo log in the current folder and writes it as an ADIF file.

namespace logconv {

// The whole program: title, file name, choice of file, overwrite question, conversion.
void runLogconv();

}  // namespace logconv
