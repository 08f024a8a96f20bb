/*
 * Puts a fuzzer's input bytes on disk, for code that takes a path rather than memory.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zorvel::fuzz {

// One file per fuzzing process that each input overwrites.
inline std::string writeInputFile(const std::string& name, const std::uint8_t* data,
                                  std::size_t size) {
    // Made once, on the first call; the process number keeps fuzzers running side by side apart.
    static const auto folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("zorvel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const auto path = (folder / name).string();
    // The temporary stream closes at the semicolon, so the bytes are flushed before the path is
    // returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace zorvel::fuzz
