#pragma once

namespace engine {

// This build's own id (12 hex digits): it changes with the code, the level and
// rule sources, the compiler or its options, whatever the version number says.
const char* buildId();

}  // namespace engine
