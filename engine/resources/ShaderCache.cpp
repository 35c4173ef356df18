/*
 * Hands out shader programs by name, holding them in one map for later requests. getProgram()
 * looks in the map, then for a pair of files, then at the built-in sources; loadProgram() and
 * addProgram() write to the same map, so a key they set is what getProgram() returns from then on.
 * Nothing is compiled here: a new program only carries its source text.
 */
#include "engine/resources/ShaderCache.h"

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

ShaderCache* ShaderCache::getInstance() {
    static ShaderCache instance;
    return &instance;
}

const char* ShaderCache::builtinVertexSource() {
    // GLSL ES 3.00 wants the #version directive on the very first line, so the string must not
    // start with a line break.
    return "#version 300 es\n"
           "in vec4 a_position;\n"
           "in vec2 a_texCoord;\n"
           "in vec4 a_color;\n"
           "uniform mat4 u_MVPMatrix;\n"
           "out vec2 v_texCoord;\n"
           "out vec4 v_color;\n"
           "void main() {\n"
           "    gl_Position = u_MVPMatrix * a_position;\n"
           "    v_texCoord = a_texCoord;\n"
           "    v_color = a_color;\n"
           "}\n";
}

const char* ShaderCache::builtinFragmentSource() {
    // Fragment shaders in GLSL ES have no default float precision, so the precision line is needed
    // for this to compile.
    return "#version 300 es\n"
           "precision mediump float;\n"
           "in vec2 v_texCoord;\n"
           "in vec4 v_color;\n"
           "uniform sampler2D u_texture;\n"
           "out vec4 fragColor;\n"
           "void main() {\n"
           "    fragColor = texture(u_texture, v_texCoord) * v_color;\n"
           "}\n";
}

const char* ShaderCache::builtinGrayFragmentSource() {
    // The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299. The
    // vertex colour is applied before the conversion, and alpha passes through.
    return "#version 300 es\n"
           "precision mediump float;\n"
           "in vec2 v_texCoord;\n"
           "in vec4 v_color;\n"
           "uniform sampler2D u_texture;\n"
           "out vec4 fragColor;\n"
           "void main() {\n"
           "    vec4 c = texture(u_texture, v_texCoord) * v_color;\n"
           "    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
           "    fragColor = vec4(grey, grey, grey, c.a);\n"
           "}\n";
}

ShaderProgram* ShaderCache::getDefaultProgram() { return getProgram(DEFAULT); }

ShaderProgram* ShaderCache::getProgram(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    FileUtils* fu = FileUtils::getInstance();
    // For "blur" this tries shaders/blur.vsh with shaders/blur.fsh, then blur.vsh with blur.fsh;
    // both files of a pair must exist.
    for (const std::string& base : {"shaders/" + name, name}) {
        if (fu->isFileExist(base + ".vsh") && fu->isFileExist(base + ".fsh"))
            return loadProgram(name, base + ".vsh", base + ".fsh");
    }
    const char* fragment = nullptr;
    if (name == DEFAULT) fragment = builtinFragmentSource();
    else if (name == GRAY) fragment = builtinGrayFragmentSource();
    // The failure is not stored, so a later request for the name searches and logs again.
    if (!fragment) {
        log("ShaderCache: no shader files for \"%s\"", name.c_str());
        return nullptr;
    }
    ShaderProgram* program = ShaderProgram::createWithSources(name, builtinVertexSource(), fragment);
    programs_[name] = program;
    return program;
}

ShaderProgram* ShaderCache::loadProgram(const std::string& key, const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string vertex = fu->getStringFromFile(vertexFile);
    std::string fragment = fu->getStringFromFile(fragmentFile);
    // An empty file counts as unreadable; a program already held under key then stays in place.
    if (vertex.empty() || fragment.empty()) {
        log("ShaderCache: cannot read \"%s\" or \"%s\"", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    ShaderProgram* program = ShaderProgram::createWithSources(key, vertex, fragment);
    if (program) programs_[key] = program;
    return program;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (program && !key.empty()) programs_[key] = program;
}

ShaderProgram* ShaderCache::findProgram(const std::string& key) const {
    // Uses find() because operator[] would insert a null entry for an unknown key.
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

}  // namespace engine
