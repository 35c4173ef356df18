/*
 * Finds and reads assets, converts property lists to and from ValueMap, and writes saved data.
 * Reads by name go through fullPathForFilename, which tries the search paths, the asset root and
 * then the on-demand hook; getStringFromFile loads the result and the data and plist readers build
 * on it. Writes take a plain path instead and end in writeStringToFile. Folders are stored with a
 * trailing slash, because names are simply appended to them.
 */
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/InstallLayout.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw; a path that cannot be examined counts as no file.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A name that climbs out of its root with ".." must not reach files outside it.
bool climbsOut(const fs::path& p) {
    // Compares whole path components: "a..b" passes, while "maps/../x" is refused although it
    // stays inside.
    for (const fs::path& part : p)
        if (part == "..") return true;
    return false;
}

// An empty name stays empty, since a slash alone would mean the file system's root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// A relative asset root is taken from where the game started: the full names
// it gives out then read back the same when they are looked up again.
std::string wholeDir(const std::string& dir) {
    if (dir.empty()) return withSlash(dir);
    std::error_code ec;
    const fs::path whole = fs::absolute(dir, ec);
    // Falls back to the name as given when the working folder cannot be determined.
    return withSlash(ec ? dir : whole.lexically_normal().string());
}

// The largest asset (a music track) is a few megabytes.
constexpr size_t kMaxFileBytes = 256u << 20;

// Deep nesting in a hostile file must not exhaust the stack.
constexpr int kMaxPlistDepth = 200;

// Declared early because parseDict and parsePlistValue call each other; depth grows by one per
// nested value, and a value past the limit is dropped while its siblings are kept.
bool parsePlistValue(const pugi::xml_node& node, Value& out, int depth);

ValueMap parseDict(const pugi::xml_node& dict, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "key") {
            // Of two keys in a row the later one counts.
            key = child.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;  // a value without its key is skipped
        Value v;
        // A repeated key keeps its last value, and a value of an unsupported type leaves its key
        // out of the map.
        if (parsePlistValue(child, v, depth + 1)) map[key] = std::move(v);
        // Reset even when parsing failed, or the next value would be filed under this key.
        haveKey = false;
    }
    return map;
}

bool parsePlistValue(const pugi::xml_node& node, Value& out, int depth) {
    if (depth > kMaxPlistDepth) return false;
    const std::string_view name = node.name();
    if (name == "dict") {
        out = Value(parseDict(node, depth));
    } else if (name == "array") {
        ValueVector vec;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value v;
            // Unsupported elements are left out, so those after them move down an index.
            if (parsePlistValue(child, v, depth + 1)) vec.push_back(std::move(v));
        }
        out = Value(std::move(vec));
    } else if (name == "string") {
        out = Value(std::string(node.child_value()));
    } else if (name == "integer") {
        std::string_view text = node.child_value();
        // from_chars accepts neither leading white space nor a plus sign, so both are removed
        // first: " +42" gives 42.
        while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t' || text.front() == '\r'))
            text.remove_prefix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        // Stays 0 when the text holds no number.
        long long n = 0;
        std::from_chars(text.data(), text.data() + text.size(), n);
        // Limits the value before the cast to int: 3000000000 becomes 2147483647.
        n = std::clamp<long long>(n, INT_MIN, INT_MAX);
        out = Value(static_cast<int>(n));
    } else if (name == "real") {
        out = Value(std::strtod(node.child_value(), nullptr));
    } else if (name == "true") {
        out = Value(true);
    } else if (name == "false") {
        out = Value(false);
    } else {
        return false;  // date, data and unknown tags are not used by the game
    }
    return true;
}

void writePlistValue(pugi::xml_node parent, const Value& v);

void writeDict(pugi::xml_node dict, const ValueMap& map) {
    // Sorted keys keep written files stable between runs.
    std::vector<const std::string*> keys;
    // Pointers avoid copying the keys; they hold because the map is not changed here.
    keys.reserve(map.size());
    for (const auto& [k, v] : map) keys.push_back(&k);
    std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    for (const std::string* k : keys) {
        // The key goes directly before its value, the order parseDict relies on to pair them.
        dict.append_child("key").text().set(k->c_str());
        writePlistValue(dict, map.at(*k));
    }
}

void writePlistValue(pugi::xml_node parent, const Value& v) {
    switch (v.getType()) {
    case Value::Type::BOOLEAN:
        parent.append_child(v.asBool() ? "true" : "false");
        break;
    case Value::Type::INTEGER:
        parent.append_child("integer").text().set(v.asInt());
        break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: {
        std::ostringstream os;
        // 17 significant digits bring a double back exactly; 0.1 is written as
        // 0.10000000000000001. A whole 2.0 becomes "2", but the real tag keeps it a double when
        // read.
        os.precision(17);
        os << v.asDouble();
        parent.append_child("real").text().set(os.str().c_str());
        break;
    }
    case Value::Type::VECTOR: {
        pugi::xml_node arr = parent.append_child("array");
        for (const Value& e : v.asValueVector()) writePlistValue(arr, e);
        break;
    }
    case Value::Type::MAP:
        writeDict(parent.append_child("dict"), v.asValueMap());
        break;
    case Value::Type::STRING:
    case Value::Type::NONE:
        // NONE writes an element too, so its key is not left without a value; it reads back as a
        // string.
        parent.append_child("string").text().set(v.asString().c_str());
        break;
    }
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : assetRoot_(defaultAssetRoot()) {}

std::vector<std::string> FileUtils::assetRootCandidates(const std::string& exeDir) {
    const fs::path dir(exeDir);
    // For "build/app" the first two are "build/app/assets" and "build/assets"; the third follows a
    // relative path fixed at build time.
    return {(dir / "assets").string(), (dir.parent_path() / "assets").string(),
            (dir / CLOUDSTEP_ASSETS_FROM_BINDIR).lexically_normal().string()};
}

std::string FileUtils::defaultAssetRoot() {
    // Taken without checking that the folder exists, so a wrong setting is not replaced by one of
    // the candidates.
    if (const char* env = std::getenv("CLOUDSTEP_ASSETS"); env && *env) return wholeDir(env);
    std::error_code ec;
    // Linux gives the executable's path here; where the link cannot be read, "assets" under the
    // working folder is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const std::string& dir : assetRootCandidates(exe.parent_path().string())) {
            if (fs::is_directory(dir, ec)) return withSlash(dir);
        }
    }
    return wholeDir("assets");
}

void FileUtils::setAssetRoot(const std::string& path) { assetRoot_ = wholeDir(path); }

void FileUtils::addSearchPath(const std::string& path) {
    if (path.empty()) return;
    std::string dir = withSlash(path);
    // Adding a folder again keeps its first place in the order.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), dir) == searchPaths_.end()) searchPaths_.push_back(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    const fs::path p(name);
    // Absolute names skip the search paths, the ".." test and the on-demand hook.
    if (p.is_absolute()) return isRegularFile(p) ? name : "";
    if (climbsOut(p)) return "";
    for (const std::string& dir : searchPaths_) {
        std::string full = dir + name;
        if (isRegularFile(full)) return full;
    }
    std::string full = assetRoot_ + name;
    if (isRegularFile(full)) return full;
    // Asked only after the asset root has failed too; its answer is returned without a check that
    // the file exists.
    return onDemand_ ? onDemand_(name) : "";
}

// Goes through the full lookup, so a mere existence test can also call the on-demand hook.
bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::string full = fullPathForFilename(name);
    if (full.empty()) return {};
    // Only a regular file, never a FIFO or a link to a device put in its place.
    std::string bytes;
    // Any failure gives an empty string, so callers cannot tell a missing file from an empty one.
    if (SafeFile::read(full, bytes, kMaxFileBytes) != SafeFile::Read::OK) return {};
    return bytes;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string bytes = getStringFromFile(name);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    const std::string text = getStringFromFile(name);
    return getValueMapFromData(text.data(), text.size());
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) {
    if (!data || size == 0) return {};
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return {};
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) == "plist") {
        // Takes the first element inside plist, passing over comments and white space. A document
        // whose root is a bare dict is accepted as well.
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!root || std::string_view(root.name()) != "dict") return {};
    return parseDict(root, 0);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // An error here is not reported by itself; the result comes from the write below.
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Through a temporary of its own, renamed: never through a link planted at the name.
    return SafeFile::replace(path, text, ".tmp", SafeFile::kShared);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeDict(plist.append_child("dict"), map);
    std::ostringstream os;
    // The declaration is the node added above; the flag only keeps pugixml from adding one of its
    // own.
    doc.save(os, "  ", pugi::format_default | pugi::format_no_declaration);
    return writeStringToFile(os.str(), path);
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A relative XDG_DATA_HOME is ignored, and HOME is tried next.
        if (xdg && *xdg == '/') {
            dir = withSlash(xdg) + "cloudstep/";
        } else if (home && *home) {
            dir = withSlash(home) + ".local/share/cloudstep/";
        } else {
            dir = "./cloudstep/";
        }
    }
    std::error_code ec;
    // Runs on each call and does nothing when the folder exists. The path is returned even if
    // creating it failed, so a problem first shows when writing.
    fs::create_directories(dir, ec);
    return dir;
}

// An empty dir stays empty and so brings back the default.
void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

}  // namespace engine
