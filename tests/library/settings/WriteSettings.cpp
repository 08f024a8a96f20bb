// Writes one key of a settings file, as the program does, and nothing else: a process of its own
// that a test can kill at any step of the write.
//   zorvel_write_settings FILE SECTION KEY VALUE
#include "settings/IniFile.h"

#include <exception>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    try {
        zorvel::settings::IniFile(argv[1]).writeText(argv[2], argv[3], argv[4]);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}
