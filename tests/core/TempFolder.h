/*
 * Gives a test its own scratch folder and small helpers to write and read files in it. The folder
 * gets a random name under the system's temporary folder and goes with the object, so its paths
 * are useful only while the object lives.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

namespace zorvel::testing {

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("zorvel-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error code overloads keep a failed clean-up from throwing out of the destructor.
        // Owner rights come back first, since a test may have taken them from the folder.
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return (path_ / name).string(); }
    std::string folder() const { return path_.string() + "/"; }

    std::string write(const std::string& name, const std::string& content) const {
        // The unnamed stream closes at the end of this statement, before the path is returned.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Permission bits do not stop root, so cases that rely on them are skipped there.
inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

} // namespace zorvel::testing
