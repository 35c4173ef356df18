// Sheet frame lists name rectangles inside a page picture: no list may make the
// cache, or a sprite built from its frames, read outside what it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // The cache reads only from a path: the bytes become the sheet, beside a
    // page picture of the name the default rule and the seeds use.
    static const std::string sheet = [] {
        fuzz::writeTinyPng(fuzz::scratchDir() + "sheet.png", 256, 128);
        fuzz::writeTinyPng(fuzz::scratchDir() + "page2.png", 64, 64);
        return fuzz::scratchDir() + "sheet.plist";
    }();
    fuzz::writeFile(sheet, data, size);
    {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile(sheet);
        // Use every frame the way the game does: as a sprite, flipped, drawn.
        // The names come from the list itself (the cache does not list them).
        const engine::ValueMap root = engine::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data), size);
        std::vector<std::string> names{"a.png", "p2.png"};
        if (auto it = root.find("frames"); it != root.end())
            for (const auto& [name, v] : it->second.asValueMap()) names.push_back(name);
        for (const std::string& name : names) {
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame) continue;
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
            if (!sprite) continue;
            sprite->setFlippedX(true);
            engine::Vec2 uv[4];
            frame->texCoordsOf(engine::Rect(engine::Vec2::ZERO, frame->getRect().size), uv);
            (void)sprite->getQuadRect();
        }
        cache->removeSpriteFramesFromFile(sheet);
        cache->removeSpriteFrames();
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
