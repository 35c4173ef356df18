/*
 * Gives a test its own folder on disk: the constructor makes it, file, write and read take names
 * relative to it, and the destructor deletes the tree.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ReadFile.h"

// A fresh folder under /tmp, removed with everything in it at scope end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cloudstep-test-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so path_ takes the finished name.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const { return readFile(file(name)); }

private:
    std::string path_;
};
