#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

// An offscreen picture. Between begin() and end() nodes drawn with visit() (or
// the running scene) go into its texture, one pixel per point; its sprite
// shows that texture. Headless it draws nothing but the sprite has its size.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    // The screenshot of every backend: the running scene drawn on black into
    // a width x height target and saved as a PNG at path; false on any failure.
    static bool saveRunningScene(int width, int height, const std::string& path);
    using Node::init;
    bool init(int width, int height);

    // Through the Director's renderer.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws node as if its parent were at the target's origin.
    void visitNode(Node* node);
    // Draws the running scene as the screen shows it.
    void visitRunningScene();
    void end();
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }
    // The pixels drawn so far; an empty image headless.
    Image newImage();
    // PNG at path; false headless or on error.
    bool saveToFile(const std::string& path);

private:
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    bool begun_ = false;
};

}  // namespace engine
