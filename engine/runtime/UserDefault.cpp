#include "engine/runtime/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/FileUtils.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// Closes a POSIX descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault());
    return slot.get();
}

void UserDefault::resetInstance() { instanceSlot().reset(); }

std::string UserDefault::getFilePath() const {
    if (!filePath_.empty()) return filePath_;
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
}

void UserDefault::setFilePath(const std::string& path) {
    filePath_ = path;
    values_.clear();
    loaded_ = false;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

void UserDefault::load() {
    values_.clear();
    const std::string path = getFilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;  // first start: nothing saved yet

    std::string text;
    bool readOk = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            readOk = !in.bad();
        }
    }
    pugi::xml_document doc;
    pugi::xml_node root;
    if (readOk && doc.load_buffer(text.data(), text.size())) root = doc.child("userdefault");
    if (!root) {
        const std::string aside = path + ".bad";
        fs::rename(path, aside, ec);
        log("UserDefault: %s is damaged; moved to %s, starting with empty settings", path.c_str(), aside.c_str());
        return;
    }
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = e.attribute("key");
        if (!key) continue;
        const std::string_view kind = e.name();
        if (kind == "bool") {
            values_[key.value()] = Value(std::string_view(e.child_value()) == "true");
        } else if (kind == "integer") {
            values_[key.value()] = Value(e.text().as_int(0));
        } else if (kind == "string") {
            values_[key.value()] = Value(std::string(e.child_value()));
        }
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asBool();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    values_[key] = Value(value);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asInt();
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    values_[key] = Value(value);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.asString();
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = Value(value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    values_.erase(key);
}

std::string UserDefault::serialize() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("userdefault");
    root.append_attribute("version") = 1;
    for (const auto& [key, value] : values_) {
        pugi::xml_node e;
        switch (value.getType()) {
        case Value::Type::BOOLEAN:
            e = root.append_child("bool");
            e.text().set(value.asBool() ? "true" : "false");
            break;
        case Value::Type::INTEGER:
            e = root.append_child("integer");
            e.text().set(value.asInt());
            break;
        default:
            e = root.append_child("string");
            e.text().set(value.asString().c_str());
            break;
        }
        e.prepend_attribute("key") = key.c_str();
    }
    std::ostringstream os;
    doc.save(os, "  ", pugi::format_default | pugi::format_no_declaration);
    return os.str();
}

bool UserDefault::flush() {
    ensureLoaded();
    const fs::path path = getFilePath();
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);

    const std::string text = serialize();
    const std::string tmp = path.string() + ".tmp";
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    bool ok = fd.get() >= 0 && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        syncFolder(folder);
        return true;
    }
    log("UserDefault: could not write %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
}

}  // namespace engine
