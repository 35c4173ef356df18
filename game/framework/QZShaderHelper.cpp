#include "game/framework/QZShaderHelper.h"

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/ShaderCache.h"
#include "engine/resources/ShaderProgram.h"
#include "engine/scene/Node.h"

namespace {

// The shader sources sit at the asset root or in its "shaders/" folder.
std::string readShader(const char* file) {
    auto* files = engine::FileUtils::getInstance();
    std::string source = files->getStringFromFile(file);
    if (source.empty()) source = files->getStringFromFile(std::string("shaders/") + file);
    return source;
}

// Holds the sources read once; never drawn itself.
constexpr const char* kSourcesKey = "qz_gray_sources";

engine::ShaderProgram* graySources() {
    engine::ShaderCache* cache = engine::ShaderCache::getInstance();
    if (engine::ShaderProgram* held = cache->findProgram(kSourcesKey)) return held;
    const std::string vertex = readShader(QZShaderHelper::kVertexFile);
    const std::string fragment = readShader(QZShaderHelper::kFragmentFile);
    if (vertex.empty() || fragment.empty()) return nullptr;  // not kept: the files may come later
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources(kSourcesKey, vertex, fragment);
    cache->addProgram(program, kSourcesKey);
    return program;
}

}  // namespace

bool QZShaderHelper::prepareGrayShader() { return graySources() != nullptr; }

bool QZShaderHelper::qzGrayShader(engine::Node* sprite) {
    if (!sprite) return false;
    const engine::ShaderProgram* sources = graySources();
    if (!sources) return false;
    // Attribute locations (position 0, colour 1, texture coordinate 2) and the
    // standard uniforms are the renderer's, bound when it links the program.
    engine::ShaderProgram* program =
        engine::ShaderProgram::createWithSources("qz_gray", sources->getVertexSource(), sources->getFragmentSource());
    if (!program) return false;
    sprite->setShaderProgram(program);
    return true;
}
