#pragma once
#include <memory>

#include "engine/device/AudioEngine.h"

namespace engine {

// Web Audio: every file decodes once into a buffer (from the page's file
// system, or fetched from the server for music that streams in after the
// first screen) and plays on its own source under the facade's id. Browsers
// hold sound back until a gesture; the page resumes the context on the first.
std::unique_ptr<AudioBackend> createWebAudioBackend();

}  // namespace engine
