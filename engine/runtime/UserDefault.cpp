/*
 * Keeps settings in a map that is read from an XML file on first use and saved as a whole.
 * Getters, setters and flushes go through ensureLoaded(), which tries the file and then its
 * backup; changes stay in memory until a flush hands a copy of the map to the writer. Methods that
 * look at the files drain the writer first, so that they see the last queued save and do not race
 * with it.
 */
#include "engine/runtime/UserDefault.h"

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

// A slot holding a pointer, so that resetInstance() can destroy the store and getInstance() can
// build a new one.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

enum class FileState { MISSING, DAMAGED, OK };

// Reads one store file into `out` (only when it reads whole); `text` gets its bytes.
FileState readStoreFile(const std::string& path, std::map<std::string, Value>& out, std::string& text) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return FileState::MISSING;
    text.clear();
    pugi::xml_document doc;
    pugi::xml_node root;
    // An unreadable file, text that does not parse and a root of another name all leave root null
    // and count as damaged. So does an empty file.
    if (readWholeFile(path, text) && doc.load_buffer(text.data(), text.size())) root = doc.child("userdefault");
    if (!root) return FileState::DAMAGED;
    // Filled apart from out, which stays as it was when the file is damaged. If a key occurs
    // twice, the later element wins, even one of another type.
    std::map<std::string, Value> values;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = e.attribute("key");
        if (!key) continue;
        const std::string_view kind = e.name();
        if (kind == "bool") {
            // Just the exact text "true" counts as true; "1" or "True" reads as false.
            values[key.value()] = Value(std::string_view(e.child_value()) == "true");
        } else if (kind == "integer") {
            values[key.value()] = Value(e.text().as_int(0));
        } else if (kind == "string") {
            values[key.value()] = Value(std::string(e.child_value()));
        }
    }
    out = std::move(values);
    return FileState::OK;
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

// Destroying the store destroys its writer, which drains first. Pointers obtained from
// getInstance() earlier are dangling afterwards.
void UserDefault::resetInstance() { instanceSlot().reset(); }

std::string UserDefault::getFilePath() const {
    if (!filePath_.empty()) return filePath_;
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
}

void UserDefault::setFilePath(const std::string& path) {
    writer_.drain();  // the old file's saves, before anything reads the new one
    filePath_ = path;
    // Nothing is read here: clearing loaded_ makes the next access load from the new path.
    values_.clear();
    loaded_ = false;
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
    std::string text;
    // values_ is filled only on OK, so it is still empty when the backup is tried below.
    const FileState file = readStoreFile(path, values_, text);
    if (file == FileState::OK) return;

    // The file cannot be used: the last good save is the backup beside it.
    const std::string what =
        file == FileState::DAMAGED ? path + " is damaged (moved to " + moveAside(path, ".bad") + ")" : path + " is missing";
    const std::string backup = getBackupPath();
    // text is reused and now receives the backup's bytes, which are what gets written back as the
    // file. That write bypasses the queue, which is possible because the drain above left no save
    // using the same ".tmp" name.
    switch (readStoreFile(backup, values_, text)) {
    case FileState::OK:
        // Put it back as the file, so that the next start reads it quietly.
        if (StoreWriter::replaceFile(path, text)) StoreWriter::syncFolder(fs::path(path).parent_path().string());
        log("UserDefault: %s; loaded the last good save from %s", what.c_str(), backup.c_str());
        return;
    case FileState::DAMAGED:
        // The damaged backup is renamed while the arguments of this call are evaluated, so
        // removing the log line would also leave the backup in place.
        log("UserDefault: %s and its backup is damaged (moved to %s); starting with empty settings", what.c_str(),
            moveAside(backup, ".bad").c_str());
        return;
    case FileState::MISSING:
        // Both missing is a first start: nothing to say.
        if (file == FileState::DAMAGED) log("UserDefault: %s; no backup, starting with empty settings", what.c_str());
        return;
    }
}

bool UserDefault::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.count(key) > 0;
}

bool UserDefault::hasFile() const {
    // Asks the disk without loading the store. A save still in the queue may be the one that
    // creates the file, hence the drain.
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
    std::error_code ec;
    if (!fs::exists(path, ec) || !readWholeFile(path, text)) return {};
    const std::string aside = path + ".old";
    // A copy rather than a rename: the file itself stays in place until the next save replaces it.
    if (!StoreWriter::replaceFile(aside, text)) return {};
    StoreWriter::syncFolder(fs::path(path).parent_path().string());
    return aside;
}

bool UserDefault::loadBackup() {
    // Loaded first even though the entries are about to be replaced; otherwise the next getter
    // would call load() and overwrite the backup's entries with the file's.
    ensureLoaded();
    writer_.drain();
    const std::string backup = getBackupPath();
    std::string text;
    std::map<std::string, Value> entries;
    switch (readStoreFile(backup, entries, text)) {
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

// Static, and given its own copy of the entries, because it runs on the writer's thread while the
// caller may go on changing values_. A map with "sound" set to true gives one element, <bool
// key="sound">true</bool>, below the root.
std::string UserDefault::serialize(const std::map<std::string, Value>& values) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("userdefault");
    root.append_attribute("version") = 1;
    // The map is sorted by key, so equal stores give equal text whatever the order in which the
    // keys were set.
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
        // Values that are neither boolean nor integer are saved as their string form and come back
        // as strings.
        default:
            e = root.append_child("string");
            e.text().set(value.asString().c_str());
            break;
        }
        e.prepend_attribute("key") = key.c_str();
    }
    std::ostringstream os;
    // The declaration was added as a node above; the flag tells pugixml not to supply one of its
    // own.
    doc.save(os, "  ", pugi::format_default | pugi::format_no_declaration);
    return os.str();
}

bool UserDefault::flush() {
    // The save is queued behind any earlier ones, and the drain then waits for them all.
    flushInBackground();
    return writer_.drain();
}

void UserDefault::flushInBackground() {
    // Without this, a flush before the first access would save an empty map over the existing
    // file.
    ensureLoaded();
    // A copy of the entries costs the frame far less than their text.
    writer_.write(getFilePath(), [values = values_] { return serialize(values); });
}

bool UserDefault::waitForWrites() { return writer_.drain(); }

}  // namespace engine
