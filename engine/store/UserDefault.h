#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/store/StoreWriter.h"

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
//     <string key="!checksum">8 hex digits</string>
//   </userdefault>
// Unknown elements are ignored. The last entry is the CRC-32 of the whole text as
// written with its digits "00000000"; saves written before it have none and load
// as they are. A save writes a temporary, fsyncs it and renames it over the file,
// so a crash leaves either the old or the new file, never a torn one; then it
// writes the same text the same way to "<file>.bak", the backup. The writes
// happen on the store's writer thread (StoreWriter), in order: the caller pays for
// the text only. A file kept as a link stays one (its target is replaced).
//
// Loading: a file that is not a regular file, cannot be read, does not parse,
// whose root is not <userdefault> or whose checksum does not match is renamed
// to "<file>.bad". Then (also when the file is missing)
// the backup is loaded if it reads, and copied back as the file; a damaged backup
// is renamed to "<file>.bak.bad" and the store starts empty. Each of these starts
// writes one log line.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the in-memory store (changes not flushed are lost; flushed ones are
    // written first); the next getInstance() reads the file again.
    static void resetInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store and waits until it is on disk (with every earlier
    // save); false (and a log line) when the file could not be written, in which
    // case the old file is left as it was.
    bool flush();
    // Takes the whole store as it is now and returns: the writer puts it on disk
    // soon after. A failure is logged by the writer.
    void flushInBackground();
    // Waits until every save made so far is on disk; false when the newest could
    // not be written. For what must be there before going on: shutdown, the app
    // going to the background.
    bool waitForWrites();
    // Whether the newest save written so far failed (the folder cannot be
    // written); asks without waiting for the saves still on their way.
    bool isFailing() const { return writer_.isFailing(); }

    bool hasKey(const std::string& key);
    // Whether the store holds no entry at all.
    bool isEmpty();
    // Whether the file exists on disk (once the saves made so far are written).
    bool hasFile() const;
    // Copies the file as it is on disk to "<file>.old", replacing an older copy, so
    // that a caller about to overwrite entries it cannot use keeps them. Returns the
    // copy's path, or "" when there was no file or it could not be copied.
    std::string keepFileAside();
    // Replaces what is in memory by the entries of the backup; false (memory
    // unchanged) when there is no readable backup. A damaged backup is renamed to
    // "<file>.bak.bad". Logs nothing: the caller knows what to say.
    bool loadBackup();
    std::string getBackupPath() const { return getFilePath() + ".bak"; }

    // Default: FileUtils::getWritablePath() + "UserDefault.xml". Setting another
    // file drops what is in memory; it is read from the new file on next use.
    void setFilePath(const std::string& path);
    // Saves go to `path` from now on, and loads read it; what is in memory is
    // kept (a forked copy of the game taking over a copy of the file).
    void moveFile(const std::string& path);
    std::string getFilePath() const;

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    static std::string serialize(const std::map<std::string, Value>& values);

    std::string filePath_;  // empty: the default
    bool loaded_ = false;
    std::map<std::string, Value> values_;
    // Reading the disk waits for it first: the file is read as last saved.
    mutable StoreWriter writer_;
};

}  // namespace engine
