#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

// File access for the game: assets are found through the search paths and the
// asset root, saved data goes to the writable path. Nothing here throws; a
// missing or unreadable file, or anything but a regular file, reads as empty.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Asset root: CLOUDSTEP_ASSETS if set, else the first of
    // assetRootCandidates(the executable's folder) that exists, else "./assets".
    void setAssetRoot(const std::string& path);
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Where the assets may lie, relative to the folder of the executable, in the
    // order tried: beside it, a build tree one level up (build/app/cloudstep), and
    // the installed data folder (games/cloudstep -> share/games/cloudstep).
    static std::vector<std::string> assetRootCandidates(const std::string& exeDir);
    // Searched before the asset root, in the order added.
    void addSearchPath(const std::string& path);
    void clearSearchPaths() { searchPaths_.clear(); }
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Absolute names are used as given; relative ones are looked up in the search
    // paths, then the asset root. A relative name that climbs out with ".." is
    // never found. "" when not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Asks for assets that are not there yet (the browser fetches a map's
    // levels when the map starts, and streams music itself): called with a
    // relative name that no search path holds, it answers the full path to use
    // ("" when there is none).
    using OnDemand = std::function<std::string(const std::string& name)>;
    void setOnDemand(OnDemand onDemand) { onDemand_ = std::move(onDemand); }

    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;

    // XML property lists (dict, array, string, integer, real, true, false). The
    // root dict is returned; anything malformed gives an empty map.
    ValueMap getValueMapFromFile(const std::string& name) const;
    static ValueMap getValueMapFromData(const char* data, size_t size);

    // Writes to a plain path (relative to the working folder when not absolute);
    // the parent folder is created when missing. The file is replaced whole
    // (SafeFile::replace): a link at the path is replaced, not written through.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

    // The game's data folder, ending in '/': $XDG_DATA_HOME or ~/.local/share,
    // plus "cloudstep/", created on first request. setWritablePath overrides it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

private:
    FileUtils();
    static std::string defaultAssetRoot();

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;  // empty: the XDG default
    OnDemand onDemand_;
};

}  // namespace engine
