#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace engine {

// A shader program as sources; the renderer compiles it on first use and keeps
// its handle here. Headless, it stays sources only.
class ShaderProgram : public Ref {
public:
    [[nodiscard]] static ShaderProgram* createWithSources(const std::string& name, const std::string& vertex, const std::string& fragment);
    const std::string& getName() const { return name_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }
    bool isValid() const { return !vertex_.empty() && !fragment_.empty(); }
    // Backend handle (GL program id); 0 until compiled.
    unsigned getHandle() const { return handle_; }
    void setHandle(unsigned handle) { handle_ = handle; }
    bool compileFailed() const { return failed_; }
    void setCompileFailed(bool failed) { failed_ = failed; }

private:
    std::string name_, vertex_, fragment_;
    unsigned handle_ = 0;
    bool failed_ = false;
};

}  // namespace engine
