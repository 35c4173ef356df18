/*
 * Points the engine's file lookup at a temporary folder for the lifetime of one object, so that a
 * test can write PNG and plist files there and load them by relative name. The destructor empties
 * the shared frame and texture caches and restores the previous root, so the next test can reuse
 * the same file names. Root and caches are process-wide, so two of these objects must not overlap.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "tests/support/TempDir.h"

// An asset root in a temporary folder with small sheets written by the test.
class SheetAssets {
public:
    // The texts go into the plist unchecked, so a test can pass a malformed rect on purpose. For a
    // rotated frame the rect keeps the unturned size: {{30,0},{20,10}} covers 10 by 20 pixels of
    // the page.
    struct Frame {
        std::string name, rect, offset = "{0,0}", sourceSize;
        bool rotated = false;
    };

    SheetAssets() : oldRoot_(engine::FileUtils::getInstance()->getAssetRoot()) {
        engine::FileUtils::getInstance()->setAssetRoot(dir_.path());
    }
    ~SheetAssets() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(oldRoot_);
    }

    // The empty write must come first: saveToFile then fills the same path.
    void png(const std::string& name, int w, int h, unsigned char r = 255, unsigned char g = 255, unsigned char b = 255) {
        std::vector<unsigned char> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
        dir_.write(name, "");
        engine::Image(w, h, px).saveToFile(dir_.file(name));
    }

    // Names are not XML-escaped, and the metadata size stays {64,64} whatever the texture
    // measures.
    void plist(const std::string& name, const std::vector<Frame>& frames, const std::string& texture,
               const std::vector<std::string>& pages = {}) {
        std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (const Frame& f : frames) {
            x += "<key>" + f.name + "</key><dict><key>frame</key><string>" + f.rect + "</string><key>offset</key><string>" +
                 f.offset + "</string><key>rotated</key>" + (f.rotated ? "<true/>" : "<false/>") +
                 "<key>sourceSize</key><string>" + f.sourceSize + "</string></dict>";
        }
        x += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" + texture +
             "</string><key>size</key><string>{64,64}</string>";
        if (!pages.empty()) {
            x += "<key>pages</key><array>";
            for (const std::string& p : pages) x += "<string>" + p + "</string>";
            x += "</array>";
        }
        x += "</dict></dict></plist>\n";
        dir_.write(name, x);
    }

    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string oldRoot_;
};
