/*
 * Construction makes the folder and switches the whole process into it, so relative file names
 * land there; destruction switches back first and then deletes the folder with its contents.
 */
#pragma once
// A fresh temporary folder that is the current directory while the object lives.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace test
