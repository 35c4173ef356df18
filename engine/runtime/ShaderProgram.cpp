/*
 * Stores a shader's name and its two source texts in a new autoreleased object; nothing is
 * compiled here.
 */
#include "engine/runtime/ShaderProgram.h"

namespace engine {

ShaderProgram* ShaderProgram::createWithSources(const std::string& name, const std::string& vertex,
                                                const std::string& fragment) {
    auto* program = new ShaderProgram();
    program->name_ = name;
    program->vertex_ = vertex;
    program->fragment_ = fragment;
    program->autorelease();
    return program;
}

}  // namespace engine
