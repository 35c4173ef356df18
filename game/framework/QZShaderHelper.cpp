#include "game/framework/QZShaderHelper.h"

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/ShaderProgram.h"
#include "engine/scene/Node.h"

namespace {

// The shader sources sit at the asset root or in its "shaders/" folder.
std::string readShader(const char* file) {
    auto* files = engine::FileUtils::getInstance();
    std::string source = files->getStringFromFile(file);
    if (source.empty()) source = files->getStringFromFile(std::string("shaders/") + file);
    return source;
}

}  // namespace

bool QZShaderHelper::qzGrayShader(engine::Node* sprite) {
    if (!sprite) return false;
    const std::string vertex = readShader(kVertexFile);
    const std::string fragment = readShader(kFragmentFile);
    if (vertex.empty() || fragment.empty()) return false;
    // Attribute locations (position 0, colour 1, texture coordinate 2) and the
    // standard uniforms are the renderer's, bound when it links the program.
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources("qz_gray", vertex, fragment);
    if (!program) return false;
    sprite->setShaderProgram(program);
    return true;
}
