#pragma once

#include <string>
#include <vector>

namespace zorvel {

// The arguments after the program's name, as the file layer takes paths: the bytes given on
// POSIX systems, UTF-8 of the command line on Windows (whose narrow arguments lose every
// character beyond the system's code page).
std::vector<std::string> programArguments(int argc, char** argv);

// A Windows program has no console of its own: what it prints then goes to the console it was
// started from, unless its output was redirected. Elsewhere standard output is always there.
void useStartingConsole();

} // namespace zorvel
