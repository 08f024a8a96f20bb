#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zorvel::bench {

// A folder of generated inputs that lives as long as the benchmark run.
inline const std::filesystem::path& benchFolder() {
    static const std::filesystem::path folder = [] {
        std::random_device random;
        auto path =
            std::filesystem::temp_directory_path() / ("zorvel-bench-" + std::to_string(random()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline std::string writeBenchFile(const std::string& name, const std::string& content) {
    const auto path = (benchFolder() / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Card names that never contain the letters HQ next to each other.
inline std::string cardName(int index) {
    return "Card " + std::to_string(index) + " of the Bench Deck";
}

} // namespace zorvel::bench
