#pragma once

namespace engine {
class Node;
}

class QZShaderHelper {
public:
    static constexpr const char* kVertexFile = "gray.vsh";
    static constexpr const char* kFragmentFile = "gray.fsh";

    // Draws the sprite in shades of grey with a program of its own (the sprite
    // holds its only reference). False when the shader files cannot be read.
    static bool qzGrayShader(engine::Node* sprite);
    // Reads the grey shader's files now (once), so that the frame that first
    // greys a sprite reads nothing from disk. False when they cannot be read.
    static bool prepareGrayShader();
};
