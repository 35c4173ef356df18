/*
 * Keeps one map from key to texture, with a reference held on each entry. addImage resolves the
 * path, loads on a miss and stores only what loaded, so a failed name is tried again on the next
 * call while its log line is not repeated. Returned pointers stay owned by the cache, so a caller
 * that keeps one past its removal needs its own reference.
 */
#include "engine/resources/TextureCache.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Renderer.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

// Falls back to the name itself, so a non-empty path never gives an empty key.
std::string TextureCache::keyOf(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string key = keyOf(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    // A missing picture is asked for every frame; one line tells enough.
    if (!FileUtils::getInstance()->isFileExist(path)) {
        if (reported_.insert(path).second) log("TextureCache: image \"%s\" not found", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithFile(key);
    if (!texture) {
        if (reported_.insert(path).second) log("TextureCache: image \"%s\" is not a readable PNG", path.c_str());
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture && !key.empty()) textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The literal key is tried first because addTexture stores its keys unresolved.
    if (it == textures_.end()) it = textures_.find(keyOf(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // Scans the whole map, since one texture may sit under several keys; erase returns the next
    // valid iterator.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyOf(key));
}

void TextureCache::prepareAll(Renderer* renderer) {
    if (!renderer || !renderer->isDrawing()) return;
    for (auto& entry : textures_) renderer->prepareTexture(entry.second.get());
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference, so nothing else holds the texture.
        if (it->second->getReferenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() {
    // Release outside the map: a texture's death must not touch it mid-erase.
    std::unordered_map<std::string, RefPtr<Texture2D>> old;
    old.swap(textures_);
}

}  // namespace engine
