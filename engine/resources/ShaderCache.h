#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/RefPtr.h"
#include "engine/resources/ShaderProgram.h"

namespace engine {

// Shader programs by name. A name N is loaded from "shaders/N.vsh" and
// "shaders/N.fsh" (then "N.vsh"/"N.fsh") in the asset tree. Sources are GLSL
// ES 3.00 with attributes a_position (vec4), a_texCoord (vec2), a_color (vec4)
// and uniforms u_MVPMatrix (mat4), u_texture (sampler2D).
class ShaderCache {
public:
    static constexpr const char* DEFAULT = "sprite";  // texture x vertex colour
    static constexpr const char* GRAY = "gray";       // luminance of texture x colour

    static ShaderCache* getInstance();

    // The default program: the asset files if present, else built in.
    ShaderProgram* getDefaultProgram();
    // Loaded on first request; "sprite" and "gray" fall back to built-in
    // sources, other missing programs give nullptr (logged).
    ShaderProgram* getProgram(const std::string& name);
    // Explicit files under a key of its own; nullptr (logged) when unreadable.
    ShaderProgram* loadProgram(const std::string& key, const std::string& vertexFile, const std::string& fragmentFile);
    void addProgram(ShaderProgram* program, const std::string& key);
    // The program held under `key`, or nullptr: never loads anything.
    ShaderProgram* findProgram(const std::string& key) const;
    void removeAllPrograms() { programs_.clear(); }

    static const char* builtinVertexSource();
    static const char* builtinFragmentSource();
    static const char* builtinGrayFragmentSource();

private:
    ShaderCache() = default;
    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
};

}  // namespace engine
