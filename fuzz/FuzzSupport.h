#pragma once
// Shared by the fuzz targets: a private folder for loaders that read only from
// a path, and a quiet log so a million "damaged file" lines do not slow the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

// One folder per process (several targets may run at once), removed at exit.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cloudstep-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline const std::string& scratchDir() {
    static const ScratchDir dir;
    return dir.path();
}

inline void writeFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Keeps a computed value alive so the work that made it is not optimised away.
template <typename T>
inline void keep(const T& value) {
    __asm__ volatile("" : : "g"(&value) : "memory");
}

inline void quietLog() {
    static const bool once = [] {
        if (!std::getenv("CLOUDSTEP_FUZZ_LOG")) engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)once;
}

// A valid 1x1 PNG: loaders only read its header for the size.
inline void writeTinyPng(const std::string& path, uint32_t width, uint32_t height) {
    unsigned char png[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    png[24] = 8;  // bit depth
    png[25] = 6;  // RGBA
    writeFile(path, png, sizeof png);
}

}  // namespace fuzz
