#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/framework/QZTexture.h"

// Loads sheets and images for the scenes and dialogs and counts their holders:
// a sheet is loaded on its first add and unloaded by the remove that matches
// its last add. Sheets are keyed by frame list, images by image path.
class QZTextureManager {
public:
    static QZTextureManager* getInstance();
    static void releaseInstance();

    void addTextureByPlistFile(const std::string& plist, const std::string& png);
    void addTextureByImgFile(const std::string& png);
    void removeTextureByPlistFile(const std::string& plist, const std::string& png);
    void removeTextureByImgFile(const std::string& png);
    void removeTextureByKey(const std::string& key);

    // nullptr when the key is not held.
    const QZTexture* getTextureByKey(const std::string& key) const;
    // 0 when the key is not held.
    int getRefCountByKey(const std::string& key) const;

    ~QZTextureManager();

private:
    QZTextureManager() = default;
    std::map<std::string, std::unique_ptr<QZTexture>> textures_;
};
