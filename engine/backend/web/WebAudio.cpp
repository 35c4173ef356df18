/*
 * Plays the engine's sounds in the browser by passing every request to JavaScript functions, which
 * hold all the audio state. The C++ class keeps none and translates arguments and results. The
 * factory sets up the JavaScript side before handing out the backend.
 */
#include "engine/backend/web/WebAudio.h"

#include <emscripten.h>

namespace engine {

namespace {

// Module.csAudio: the context, decoded buffers by path, voices by id. A voice
// waits for its buffer; stopped before it arrives, it never starts.
// In engine/backend/web/WebLibrary.js.
extern "C" {
void cs_audio_init();
int cs_audio_play(int id, const char* pathPtr, int loop, double volume);
void cs_audio_control(int id, int what, double value);
int cs_audio_state(int id);
void cs_audio_uncache(const char* pathPtr);
void cs_audio_preload(const char* pathPtr);
}

class WebAudioBackend : public AudioBackend {
public:
    bool play(int id, const std::string& fullPath, bool loop, float volume) override {
        return cs_audio_play(id, fullPath.c_str(), loop ? 1 : 0, volume) != 0;
    }
    // The control codes are 0 stop, 1 pause, 2 resume and 3 volume; an id of -1 addresses all
    // voices. They must match the JavaScript side.
    void stop(int id) override { cs_audio_control(id, 0, 0); }
    void stopAll() override { cs_audio_control(-1, 0, 0); }
    void pause(int id) override { cs_audio_control(id, 1, 0); }
    void resume(int id) override { cs_audio_control(id, 2, 0); }
    void pauseAll() override { cs_audio_control(-1, 1, 0); }
    void resumeAll() override { cs_audio_control(-1, 2, 0); }
    void setVolume(int id, float volume) override { cs_audio_control(id, 3, volume); }
    AudioState getState(int id) override {
        switch (cs_audio_state(id)) {
            case 0: return AudioState::PLAYING;
            case 1: return AudioState::PAUSED;
            // Any state other than 0 or 1 reads as stopped.
            default: return AudioState::STOPPED;
        }
    }
    bool preload(const std::string& fullPath) override {
        cs_audio_preload(fullPath.c_str());
        // True means the request was passed on; the JavaScript call returns no result.
        return true;
    }
    void uncache(const std::string& fullPath) override { cs_audio_uncache(fullPath.c_str()); }
    // A null path stands for every cached sound.
    void uncacheAll() override { cs_audio_uncache(nullptr); }
};

}  // namespace

std::unique_ptr<AudioBackend> createWebAudioBackend() {
    cs_audio_init();
    return std::make_unique<WebAudioBackend>();
}

}  // namespace engine
