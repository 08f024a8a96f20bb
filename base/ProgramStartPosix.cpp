/*
 * Copies the arguments unchanged, skipping the program's name if argc counts one.
 */
#include "base/ProgramStart.h"

namespace zorvel {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useStartingConsole() {}

} // namespace zorvel
