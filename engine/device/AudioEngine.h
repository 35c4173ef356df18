#pragma once
#include <memory>
#include <string>

namespace engine {

enum class AudioState { ERROR = -1, PLAYING, PAUSED, STOPPED };

// What actually makes sound. The facade hands out the ids and checks the files;
// a backend only plays what it is given under those ids.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // false when the file cannot be decoded (the facade then answers -1).
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setVolume(int id, float volume) = 0;
    // PLAYING, PAUSED or STOPPED (finished, stopped, or never played here).
    virtual AudioState getState(int id) = 0;
    virtual bool preload(const std::string& fullPath) = 0;
    virtual void uncache(const std::string& fullPath) = 0;
    virtual void uncacheAll() = 0;
};

// Plays nothing; a sound counts as playing for as long as a WAV file's header
// says it lasts (one second for anything else), measured on the engine clock,
// and forever when looping.
std::unique_ptr<AudioBackend> createNullAudioBackend();

// Sound for the game: play a file once or looping and get an id, stop, pause
// and resume. File names go through FileUtils. Ids are unique for the life of
// the process and never -1; -1 means nothing was played (missing or damaged
// file, logged once per name).
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static void pauseAll();
    static void resumeAll();
    static void setVolume(int id, float volume);  // clamped to [0, 1]
    static AudioState getState(int id);            // ERROR for an id never handed out
    static bool preload(const std::string& file);
    static void uncache(const std::string& file);
    static void uncacheAll();

    // The null backend until a driver installs one; nullptr restores it.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
    // Stops everything, drops the backend and forgets which files were reported.
    static void end();
};

}  // namespace engine
