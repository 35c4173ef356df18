#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

class Renderer;

// Textures by file, each loaded once. Keys are the full paths FileUtils finds,
// so "res/a.png" and its full path name the same texture.
class TextureCache {
public:
    static TextureCache* getInstance();

    // nullptr when the file is missing or not a PNG, logged once per name.
    Texture2D* addImage(const std::string& path);
    // Puts a texture made elsewhere (labels) under a key of its own.
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Has the renderer decode and upload every texture held now.
    void prepareAll(Renderer* renderer);
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyOf(const std::string& path) const;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> reported_;  // names already logged as unusable
};

}  // namespace engine
