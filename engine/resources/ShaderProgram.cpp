/*
 * Creates program objects that just store their name and sources; nothing is compiled or checked,
 * so empty sources still give an object, with isValid() false.
 */
#include "engine/resources/ShaderProgram.h"

#include "engine/core/RefPtr.h"

namespace engine {

ShaderProgram* ShaderProgram::createWithSources(const std::string& name, const std::string& vertex,
                                                const std::string& fragment) {
    return makeAutoreleasedWith<ShaderProgram>([&](ShaderProgram* program) {
        program->name_ = name;
        program->vertex_ = vertex;
        program->fragment_ = fragment;
        return true;
    });
}

}  // namespace engine
