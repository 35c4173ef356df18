#pragma once
#include <memory>

#include "engine/device/AudioEngine.h"

namespace engine {

// SDL2_mixer: ".mp3" and ".ogg" files stream as music (one at a time; a new one
// stops the old), everything else plays as a cached chunk on its own channel.
// nullptr (and a log line) when no audio device opens.
std::unique_ptr<AudioBackend> createSdlAudioBackend();

}  // namespace engine
