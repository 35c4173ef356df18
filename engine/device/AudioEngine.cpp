/*
 * Plays sounds by turning file names into full paths and passing them, with a numeric id per
 * playback, to one replaceable backend. The backend, the id counter and the set of reported names
 * are shared by the whole process, without locking. Calls that need a backend while none is set
 * install the null one first.
 */
#include "engine/device/AudioEngine.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

struct AudioGlobals {
    std::unique_ptr<AudioBackend> backend;
    int nextId = 0;
    std::set<std::string> reported;  // names already logged as unplayable
};

AudioGlobals& globals() {
    static AudioGlobals g;
    return g;
}

AudioBackend* backend() {
    AudioGlobals& g = globals();
    if (!g.backend) g.backend = createNullAudioBackend();
    return g.backend.get();
}

void reportOnce(const std::string& file, const char* why) {
    // The set is keyed by name alone, so a second failure of the same file stays silent even if
    // its reason differs.
    if (globals().reported.insert(file).second) log("AudioEngine: %s: %s", file.c_str(), why);
}

std::string resolve(const std::string& file) {
    if (file.empty()) return "";
    return FileUtils::getInstance()->fullPathForFilename(file);
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    std::string path = resolve(file);
    if (path.empty()) {
        reportOnce(file, "file not found, nothing played");
        return INVALID_AUDIO_ID;
    }
    // The id is used up even when the backend refuses the sound, so a failed play leaves a gap in
    // the numbering.
    int id = globals().nextId++;
    if (!backend()->play(id, path, loop, clampf(volume, 0.0f, 1.0f))) {
        reportOnce(file, "cannot be decoded, nothing played");
        return INVALID_AUDIO_ID;
    }
    return id;
}

void AudioEngine::stop(int id) {
    if (id >= 0) backend()->stop(id);
}
void AudioEngine::stopAll() { backend()->stopAll(); }
void AudioEngine::pause(int id) {
    if (id >= 0) backend()->pause(id);
}
void AudioEngine::resume(int id) {
    if (id >= 0) backend()->resume(id);
}
void AudioEngine::pauseAll() { backend()->pauseAll(); }
void AudioEngine::resumeAll() { backend()->resumeAll(); }
void AudioEngine::setVolume(int id, float volume) {
    if (id >= 0) backend()->setVolume(id, clampf(volume, 0.0f, 1.0f));
}

AudioState AudioEngine::getState(int id) {
    // Only ids below the counter were ever handed out; others are answered without asking the
    // backend.
    if (id < 0 || id >= globals().nextId) return AudioState::ERROR;
    return backend()->getState(id);
}

bool AudioEngine::preload(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) {
        reportOnce(file, "file not found, not preloaded");
        return false;
    }
    return backend()->preload(path);
}

void AudioEngine::uncache(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) backend()->uncache(path);
}

void AudioEngine::uncacheAll() { backend()->uncacheAll(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> newBackend) {
    AudioGlobals& g = globals();
    // Stops the old backend's sounds before it is replaced. The id counter carries on, so ids from
    // the old backend are not given out again.
    if (g.backend) g.backend->stopAll();
    g.backend = std::move(newBackend);  // null: recreated lazily
}

AudioBackend* AudioEngine::getBackend() { return backend(); }

// Clearing the names lets a failing file be logged again after a restart.
void AudioEngine::end() {
    setBackend(nullptr);
    globals().reported.clear();
}

}  // namespace engine
