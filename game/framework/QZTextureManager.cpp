/*
 * Shares loaded textures between holders through one map from path to QZTexture. The first add of
 * a key builds the entry, which loads it with count 1, and later adds only raise the count.
 * Removes lower it until the last one unloads and erases the entry, so adds and removes must be
 * paired: add, add, remove leaves count 1, and one more remove frees it.
 */
#include "game/framework/QZTextureManager.h"

namespace {

std::unique_ptr<QZTextureManager>& instance() {
    static std::unique_ptr<QZTextureManager> manager;
    return manager;
}

}  // namespace

QZTextureManager* QZTextureManager::getInstance() {
    auto& manager = instance();
    if (!manager) manager.reset(new QZTextureManager());
    return manager.get();
}

void QZTextureManager::releaseInstance() { instance().reset(); }

QZTextureManager::~QZTextureManager() = default;

// The png matters only on the first add; later the frame list alone finds the entry.
void QZTextureManager::addTextureByPlistFile(const std::string& plist, const std::string& png) {
    auto it = textures_.find(plist);
    if (it == textures_.end()) {
        textures_.emplace(plist, std::make_unique<QZTexture>(plist, png));
    } else {
        it->second->textureRetain();
    }
}

void QZTextureManager::addTextureByImgFile(const std::string& png) {
    auto it = textures_.find(png);
    if (it == textures_.end()) {
        textures_.emplace(png, std::make_unique<QZTexture>(png));
    } else {
        it->second->textureRetain();
    }
}

void QZTextureManager::removeTextureByPlistFile(const std::string& plist, const std::string& /*png*/) {
    removeTextureByKey(plist);
}

void QZTextureManager::removeTextureByImgFile(const std::string& png) { removeTextureByKey(png); }

void QZTextureManager::removeTextureByKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return;
    if (it->second->getRefCount() > 1) {
        it->second->textureRelease();
        return;
    }
    it->second->cleanUpTexture();
    textures_.erase(it);
}

// The map keeps ownership; the pointer dies when the last remove erases the entry.
const QZTexture* QZTextureManager::getTextureByKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

int QZTextureManager::getRefCountByKey(const std::string& key) const {
    const QZTexture* texture = getTextureByKey(key);
    return texture ? texture->getRefCount() : 0;
}
