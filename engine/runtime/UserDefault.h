#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace engine {

// The key-value settings store: booleans, integers and strings kept in memory and
// written to one XML file by flush().
//
// File format (UTF-8):
//   <?xml version="1.0" encoding="UTF-8"?>
//   <userdefault version="1">
//     <bool key="name">true</bool>
//     <integer key="name">42</integer>
//     <string key="name">text</string>
//   </userdefault>
// Unknown elements are ignored. A file that does not parse, or whose root is not
// <userdefault>, is renamed to "<file>.bad", logged once, and the store starts
// empty. flush() writes "<file>.tmp", fsyncs it and renames it over the file, so
// a crash leaves either the old or the new file, never a torn one.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the in-memory store (unsaved changes are lost); the next
    // getInstance() reads the file again.
    static void resetInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store; false (and a log line) when the file could not be
    // written, in which case the old file is left as it was.
    bool flush();

    // Default: FileUtils::getWritablePath() + "UserDefault.xml". Setting another
    // file drops what is in memory; it is read from the new file on next use.
    void setFilePath(const std::string& path);
    std::string getFilePath() const;

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    std::string serialize() const;

    std::string filePath_;  // empty: the default
    bool loaded_ = false;
    std::map<std::string, Value> values_;
};

}  // namespace engine
