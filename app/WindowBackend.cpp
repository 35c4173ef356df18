/*
 * Loads the window module as a shared library and hands out the table its entry function returns.
 * open() gets the path from modulePath() and keeps the table only if its version matches; after a
 * failure both members are null, so open() may be tried again.
 */
#include "app/WindowBackend.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/core/InstallLayout.h"

WindowBackend::~WindowBackend() {
    if (handle_) dlclose(handle_);
}

std::string WindowBackend::modulePath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The link names the running binary itself, so the result does not depend on the working
    // directory or PATH.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return (exe.parent_path() / CLOUDSTEP_MODULES_FROM_BINDIR / CLOUDSTEP_WINDOW_MODULE).lexically_normal().string();
}

bool WindowBackend::open(std::string& error) {
    if (module_) return true;
    const std::string path = modulePath();
    if (path.empty()) {
        error = "the program's own folder is unknown (no /proc/self/exe)";
        return false;
    }
    // An absolute path: no search path can put another file in its place.
    // RTLD_NODELETE: nothing it made is left pointing into unmapped code.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        error = why ? why : path + ": cannot be loaded";
        return false;
    }
    using Entry = const engine::WindowModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle_, CLOUDSTEP_WINDOW_MODULE_ENTRY));
    // A missing entry symbol becomes a null module and is refused like a wrong version.
    const engine::WindowModule* module = entry ? entry() : nullptr;
    if (!module || module->version != engine::WindowModule::kVersion) {
        error = path + ": not this build's window module";
        dlclose(handle_);
        handle_ = nullptr;
        return false;
    }
    module_ = module;
    return true;
}
