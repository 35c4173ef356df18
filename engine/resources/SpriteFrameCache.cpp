/*
 * Loads sprite sheets described by plist files into one map of frames by name, and answers lookups
 * from it. addSpriteFramesWithFile() runs loadSheet(), which finds the texture, turns entries into
 * SpriteFrames and recurses into further pages, collecting the names it stored. That list is kept
 * under the first plist's name, so removeSpriteFramesFromFile() can later drop the frames of its
 * pages along with its own. Two sets remember what was already logged, so repeated failures do not
 * flood the log.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// The slash is kept so that a file name can be appended directly: "ui/a.plist" gives "ui/", and a
// bare file name gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Numbers out of "{a,b}" or "{{a,b},{c,d}}"; braces and spaces are separators.
bool parseNumbers(const std::string& text, float* out, int count) {
    // "{{2,4},{30,20}}" with a count of 4 fills out with 2, 4, 30, 20. On failure out may be
    // partly filled, which is why the callers parse into a local array first.
    const char* p = text.c_str();
    int n = 0;
    while (*p && n < count) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there; without this test the loop would
        // never advance past such text.
        if (end == p) return false;
        out[n++] = v;
        p = end;
    }
    // Only separators may follow the last number, so "{1,2,3}" fails for a count of 2.
    for (; *p; ++p)
        if (*p != '{' && *p != '}' && *p != ',' && *p != ' ') return false;
    return n == count;
}

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::parseVec2(const std::string& text, Vec2& out) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool SpriteFrameCache::parseRect(const std::string& text, Rect& out) {
    float v[4];
    if (!parseNumbers(text, v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // A recorded sheet is not read again, whatever textureFile is passed this time. One that
    // failed without yielding a frame is not recorded, so another call retries it.
    if (framesOfFile_.count(plist)) return true;
    std::vector<std::string> names;
    std::unordered_set<std::string> visited;
    bool ok = loadSheet(plist, textureFile, names, 0, visited);
    // Keep what did load so a later remove drops it.
    if (ok || !names.empty()) framesOfFile_[plist] = std::move(names);
    return ok;
}

template <typename... Args>
void SpriteFrameCache::report(const char* format, Args... args) {
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    // insert().second is true only for a line not yet in the set; removeSpriteFrames() empties the
    // set, after which a line can appear again.
    if (reportedLines_.insert(line).second) log("%s", line);
}

// A false result does not mean that nothing loaded: bad entries and failing pages are skipped, and
// the rest is still stored and appended to names. textureFile applies to this sheet alone, as
// pages are passed an empty one and find their own.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile, std::vector<std::string>& names,
                                 int depth, std::unordered_set<std::string>& visited) {
    // The first sheet has depth 0, so pages may nest eight levels below it.
    if (depth > 8) {
        report("SpriteFrameCache: pages of \"%s\" nest too deep", plist.c_str());
        return false;
    }
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plist)) {
        report("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return false;
    }
    // A page list naming its own sheet (or an earlier page) under another
    // spelling ("./a.plist", "x/../a.plist") would load it again and again.
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(fu->fullPathForFilename(plist), ec);
    // A sheet already visited counts as success, which also ends cycles between pages. If the path
    // cannot be resolved, the spelling as given serves as the key.
    if (!visited.insert(ec ? plist : resolved.string()).second) return true;
    ValueMap root = fu->getValueMapFromFile(plist);
    const Value* framesValue = find(root, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::MAP) {
        report("SpriteFrameCache: \"%s\" has no frames", plist.c_str());
        return false;
    }
    std::string folder = folderOf(plist);
    // Gives meta something to refer to when the sheet has no metadata map, so the lookups below
    // need no null check.
    const ValueMap empty;
    const Value* metaValue = find(root, "metadata");
    const ValueMap& meta = metaValue && metaValue->getType() == Value::Type::MAP ? metaValue->asValueMap() : empty;

    std::string texPath = textureFile;
    if (texPath.empty()) {
        const Value* name = find(meta, "textureFileName");
        if (name && !name->asString().empty()) texPath = folder + name->asString();
        else {
            texPath = plist;  // NAME.plist -> NAME.png
            size_t dot = texPath.find_last_of('.');
            if (dot != std::string::npos) texPath.erase(dot);
            texPath += ".png";
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texPath);
    if (!texture) {
        report("SpriteFrameCache: texture \"%s\" of \"%s\" missing", texPath.c_str(), plist.c_str());
        return false;
    }

    bool ok = true;
    for (const auto& [name, value] : framesValue->asValueMap()) {
        if (value.getType() != Value::Type::MAP) {
            ok = false;
            continue;
        }
        const ValueMap& f = value.asValueMap();
        Rect rect;
        Vec2 offset;
        Vec2 source;
        const Value* frame = find(f, "frame");
        if (!frame || !parseRect(frame->asString(), rect) || rect.size.width < 0 || rect.size.height < 0) {
            report("SpriteFrameCache: frame \"%s\" in \"%s\" has no valid rectangle", name.c_str(), plist.c_str());
            missingLogged_.insert(name);  // already named: asking for it later adds no second line
            ok = false;
            continue;
        }
        const Value* off = find(f, "offset");
        if (off && !parseVec2(off->asString(), offset)) offset = Vec2::ZERO;
        const Value* src = find(f, "sourceSize");
        // Without a usable sourceSize the frame counts as untrimmed and measures the same as its
        // own rectangle.
        if (!src || !parseVec2(src->asString(), source)) source = Vec2(rect.size.width, rect.size.height);
        const Value* rot = find(f, "rotated");
        bool rotated = rot && rot->asBool();
        SpriteFrame* sf = SpriteFrame::createWithTexture(texture, rect, rotated, offset, Size(source.x, source.y));
        if (!sf) continue;
        // Names are shared across sheets, so a later frame of the same name replaces the earlier
        // one.
        frames_[name] = sf;
        names.push_back(name);
    }

    const Value* pages = find(meta, "pages");
    if (pages && pages->getType() == Value::Type::VECTOR) {
        for (const Value& page : pages->asValueVector()) {
            std::string pagePlist = folder + page.asString();
            // Page names are relative to this sheet's folder; an empty name or the sheet itself is
            // passed over without counting as a failure.
            if (page.asString().empty() || pagePlist == plist) continue;
            if (!loadSheet(pagePlist, "", names, depth + 1, visited)) ok = false;
        }
    }
    return ok;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const { return framesOfFile_.count(plist) != 0; }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it == framesOfFile_.end()) return;
    // The list is moved out first because erasing the entry destroys it.
    std::vector<std::string> names = std::move(it->second);
    framesOfFile_.erase(it);
    for (const std::string& name : names) frames_.erase(name);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty()) frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    // The old frames are released when this local goes out of scope, after the members below have
    // been reset.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> old;
    old.swap(frames_);
    framesOfFile_.clear();
    missingLogged_.clear();
    reportedLines_.clear();
    placeholder_ = nullptr;
}

SpriteFrame* SpriteFrameCache::getPlaceholderFrame() {
    // Built on first request, then reused until removeSpriteFrames() drops it.
    if (placeholder_) return placeholder_.get();
    constexpr int n = kPlaceholderSize;
    // Magenta with a dark rim: no art of ours uses it, so it reads as "missing".
    std::vector<unsigned char> rgba(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool rim = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            unsigned char* p = &rgba[static_cast<size_t>((y * n + x) * 4)];
            p[0] = rim ? 80 : 255;
            p[1] = 0;
            p[2] = rim ? 80 : 255;
            p[3] = 255;
        }
    }
    Texture2D* texture = Texture2D::createWithRGBA(rgba.data(), n, n);
    placeholder_ = SpriteFrame::createWithTexture(texture, Rect(0, 0, n, n));
    return placeholder_.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // A miss gives nullptr, not the placeholder, and is logged once per name.
    if (missingLogged_.insert(name).second) log("SpriteFrameCache: no frame named \"%s\"", name.c_str());
    return nullptr;
}

}  // namespace engine
