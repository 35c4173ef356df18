#include "engine/store/UserDefault.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>
#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// A save is a few kilobytes; anything far larger is not one.
constexpr size_t kMaxStoreBytes = 4u << 20;

bool readWholeFile(const std::string& path, std::string& text) {
    return SafeFile::read(path, text, kMaxStoreBytes) == SafeFile::Read::OK;
}

// Every save ends in this entry: the CRC-32 of the whole text as written with
// the eight digits zero. Older saves have none and load as they are; a game
// that does not know it keeps it as an entry of its own, which is dropped.
constexpr std::string_view kChecksumKey = "!checksum";
constexpr std::string_view kChecksumHead = "  <string key=\"!checksum\">";
constexpr std::string_view kChecksumTail = "</string>\n</userdefault>\n";
constexpr size_t kChecksumDigits = 8;

std::string hexDigits(uLong crc) {
    char digits[kChecksumDigits + 1];
    std::snprintf(digits, sizeof digits, "%08lx", crc & 0xffffffffUL);
    return digits;
}

uLong crcOf(const std::string& text) {
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
}

enum class Checksum { NONE, GOOD, BAD };

// The checksum's key, or one a flipped bit made of it: never an entry. (A flip
// anywhere else in a save breaks the checksum or the XML.)
bool isChecksumKey(std::string_view key) {
    if (key.size() != kChecksumKey.size()) return false;
    int bits = 0;
    for (size_t i = 0; i < key.size(); ++i)
        bits += std::popcount(static_cast<unsigned char>(key[i] ^ kChecksumKey[i]));
    return bits <= 1;
}

// Whether `text` ends in the checksum entry, and whether it matches.
Checksum checkSum(const std::string& text) {
    const size_t trailer = kChecksumHead.size() + kChecksumDigits + kChecksumTail.size();
    if (text.size() < trailer) return Checksum::NONE;
    const size_t head = text.size() - trailer, digits = head + kChecksumHead.size();
    if (text.compare(head, kChecksumHead.size(), kChecksumHead) != 0 ||
        text.compare(digits + kChecksumDigits, kChecksumTail.size(), kChecksumTail) != 0)
        return Checksum::NONE;
    std::string zeroed = text;
    zeroed.replace(digits, kChecksumDigits, kChecksumDigits, '0');
    return text.compare(digits, kChecksumDigits, hexDigits(crcOf(zeroed))) == 0 ? Checksum::GOOD : Checksum::BAD;
}

enum class FileState { MISSING, DAMAGED, OK };

struct StoreFile {
    FileState state = FileState::MISSING;
    Checksum checksum = Checksum::NONE;
    std::string why;  // for a damaged file
};

// Reads one store file into `out` (only when it reads whole); `text` gets its bytes.
StoreFile readStoreFile(const std::string& path, std::map<std::string, Value>& out, std::string& text) {
    StoreFile file;
    text.clear();
    const SafeFile::Read read = SafeFile::read(path, text, kMaxStoreBytes);
    if (read == SafeFile::Read::MISSING) return file;
    file.state = FileState::DAMAGED;
    if (read != SafeFile::Read::OK) {
        file.why = SafeFile::describe(read);
        return file;
    }
    file.checksum = checkSum(text);
    if (file.checksum == Checksum::BAD) {
        file.why = "its checksum does not match";
        return file;
    }
    pugi::xml_document doc;
    pugi::xml_node root;
    if (doc.load_buffer(text.data(), text.size())) root = doc.child("userdefault");
    if (!root) {
        file.why = "it is not a save";
        return file;
    }
    std::map<std::string, Value> values;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = e.attribute("key");
        if (!key || isChecksumKey(key.value())) continue;
        const std::string_view kind = e.name();
        if (kind == "bool") {
            values[key.value()] = Value(std::string_view(e.child_value()) == "true");
        } else if (kind == "integer") {
            values[key.value()] = Value(e.text().as_int(0));
        } else if (kind == "string") {
            values[key.value()] = Value(std::string(e.child_value()));
        }
    }
    out = std::move(values);
    file.state = FileState::OK;
    return file;
}

// Renames a damaged file out of the way of the next flush; the new name.
std::string moveAside(const std::string& path, const char* suffix) {
    const std::string aside = path + suffix;
    std::error_code ec;
    fs::rename(path, aside, ec);
    return aside;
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
    writer_.drain();  // the old file's saves, before anything reads the new one
    filePath_ = path;
    values_.clear();
    loaded_ = false;
}

void UserDefault::moveFile(const std::string& path) {
    writer_.drain();  // nothing meant for the old file lands after this
    filePath_ = path;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
    writer_.start();
}

void UserDefault::load() {
    writer_.drain();
    values_.clear();
    const std::string path = getFilePath();
    const std::string backup = getBackupPath();
    std::string text;
    const StoreFile file = readStoreFile(path, values_, text);
    if (file.state == FileState::OK) return;

    // The file cannot be used: the last good save is the backup beside it.
    const std::string what = file.state == FileState::DAMAGED
                                 ? path + " is damaged (" + file.why + "; moved to " + moveAside(path, ".bad") + ")"
                                 : path + " is missing";
    std::map<std::string, Value> backupValues;
    std::string backupText;
    const StoreFile backupFile = readStoreFile(backup, backupValues, backupText);
    switch (backupFile.state) {
    case FileState::OK:
        values_ = std::move(backupValues);
        // Put it back as the file, so that the next start reads it quietly.
        // Through a link, the rename happens in the target's folder: that one is synced.
        if (const std::string target = SafeFile::followLinks(path); SafeFile::replace(target, backupText))
            SafeFile::syncFolder(fs::path(target).parent_path().string());
        log("UserDefault: %s; loaded the last good save from %s", what.c_str(), backup.c_str());
        return;
    case FileState::DAMAGED:
        log("UserDefault: %s and its backup is damaged (%s; moved to %s); starting with empty settings", what.c_str(),
            backupFile.why.c_str(), moveAside(backup, ".bad").c_str());
        return;
    case FileState::MISSING:
        // Both missing is a first start: nothing to say.
        if (file.state == FileState::DAMAGED) log("UserDefault: %s; no backup, starting with empty settings", what.c_str());
        return;
    }
}

bool UserDefault::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.count(key) > 0;
}

bool UserDefault::hasFile() const {
    writer_.drain();
    std::error_code ec;
    return fs::exists(getFilePath(), ec);
}

bool UserDefault::isEmpty() {
    ensureLoaded();
    return values_.empty();
}

std::string UserDefault::keepFileAside() {
    writer_.drain();
    const std::string path = getFilePath();
    std::string text;
    if (!readWholeFile(path, text)) return {};
    const std::string aside = path + ".old";
    if (!SafeFile::replace(aside, text)) return {};
    SafeFile::syncFolder(fs::path(path).parent_path().string());
    return aside;
}

bool UserDefault::loadBackup() {
    ensureLoaded();
    writer_.drain();
    const std::string backup = getBackupPath();
    std::string text;
    std::map<std::string, Value> entries;
    switch (readStoreFile(backup, entries, text).state) {
    case FileState::OK:
        values_ = std::move(entries);
        return true;
    case FileState::DAMAGED:
        moveAside(backup, ".bad");  // out of the way of the next flush; the caller tells
        return false;
    case FileState::MISSING:
        return false;
    }
    return false;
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

std::string UserDefault::serialize(const std::map<std::string, Value>& values) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("userdefault");
    root.append_attribute("version") = 1;
    for (const auto& [key, value] : values) {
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
    pugi::xml_node sum = root.append_child("string");
    sum.append_attribute("key") = std::string(kChecksumKey).c_str();
    sum.text().set(std::string(kChecksumDigits, '0').c_str());
    std::ostringstream os;
    doc.save(os, "  ", pugi::format_default | pugi::format_no_declaration);
    std::string text = os.str();
    // The digits sit just before the fixed end of the text (see checkSum).
    const size_t digits = text.size() - kChecksumTail.size() - kChecksumDigits;
    text.replace(digits, kChecksumDigits, hexDigits(crcOf(text)));
    return text;
}

bool UserDefault::flush() {
    flushInBackground();
    return writer_.drain();
}

void UserDefault::flushInBackground() {
    ensureLoaded();
    // A copy of the entries costs the frame far less than their text.
    writer_.write(getFilePath(), [values = values_] { return serialize(values); });
}

bool UserDefault::waitForWrites() { return writer_.drain(); }

}  // namespace engine
