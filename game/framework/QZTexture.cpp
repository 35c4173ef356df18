/*
 * Ties one sheet or image in the engine's caches to an object's lifetime: the constructors load
 * it, and the last release or the destructor unloads it.
 */
#include "game/framework/QZTexture.h"

#include <utility>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

QZTexture::QZTexture(std::string imagePath) : imagePath_(std::move(imagePath)) { loadTexture(); }

QZTexture::QZTexture(std::string plistPath, std::string imagePath)
    : plistPath_(std::move(plistPath)), imagePath_(std::move(imagePath)) {
    loadTexture();
}

QZTexture::~QZTexture() { cleanUpTexture(); }

void QZTexture::loadTexture() {
    // Stays 0 if both paths are empty, because the function then returns before the count is set
    // to 1.
    refCount_ = 0;
    if (!plistPath_.empty()) {
        auto* frames = engine::SpriteFrameCache::getInstance();
        if (imagePath_.empty()) {
            frames->addSpriteFramesWithFile(plistPath_);
        } else {
            frames->addSpriteFramesWithFile(plistPath_, imagePath_);
        }
    } else if (!imagePath_.empty()) {
        engine::TextureCache::getInstance()->addImage(imagePath_);
    } else {
        return;
    }
    refCount_ = 1;
}

void QZTexture::cleanUpTexture() {
    if (!plistPath_.empty()) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistPath_);
        // An emptied path marks the entry as unloaded, so the destructor does not remove it a
        // second time after a last release.
        plistPath_.clear();
    }
    if (!imagePath_.empty()) {
        engine::TextureCache::getInstance()->removeTextureForKey(imagePath_);
        imagePath_.clear();
    }
}

void QZTexture::textureRelease() {
    const int before = refCount_--;
    // Tests the count from before the decrement: 2 leaves one holder and keeps the texture, 1
    // unloads it.
    if (before <= 1) cleanUpTexture();
}
