#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Value.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

// Frames by name, fed by sheet frame lists (docs/asset-formats.md). Works
// headless: it needs only the plist and the page's PNG header.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads the frames of a sheet and of its extra pages; the page textures go
    // through the TextureCache. False when the file or its texture is missing
    // or malformed; each complaint is logged once. Loading a sheet twice is a no-op.
    bool addSpriteFramesWithFile(const std::string& plist);
    // With an explicit texture file instead of the one the plist names.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Drops the frames this sheet (and its pages) added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // nullptr when unknown; each unknown name is logged once.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Whether the frame is loaded, asked without a complaint.
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) > 0; }
    // The frame of a missing picture: a magenta box, so the gap shows on
    // screen instead of crashing or vanishing. Never nullptr.
    SpriteFrame* getPlaceholderFrame();
    static constexpr int kPlaceholderSize = 32;
    size_t getSpriteFrameCount() const { return frames_.size(); }

    // Parses "{a,b}" and "{{a,b},{c,d}}" as written in frame lists.
    static bool parseVec2(const std::string& text, Vec2& out);
    static bool parseRect(const std::string& text, Rect& out);

private:
    SpriteFrameCache() = default;
    // visited: the sheets of this load so far, by resolved path.
    bool loadSheet(const std::string& plist, const std::string& textureFile, std::vector<std::string>& names, int depth,
                   std::unordered_set<std::string>& visited);
    template <typename... Args>
    void report(const char* format, Args... args);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;  // plist -> frame names
    mutable std::unordered_set<std::string> missingLogged_;
    std::unordered_set<std::string> reportedLines_;  // a bad sheet asked for again is not logged again
    RefPtr<SpriteFrame> placeholder_;
};

}  // namespace engine
