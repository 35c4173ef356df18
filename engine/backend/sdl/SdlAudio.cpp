/*
 * Plays sounds through SDL_mixer by two routes chosen from the file extension: streamed music, or
 * cached chunks on mixer channels. Callers know only ids, so owners_ maps channels to ids and
 * musicId_ names the current music; each call on an id checks the music first, then searches the
 * channels. open() must succeed before anything else is used. The backend owns the loaded chunks
 * and music and stops them before freeing them.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

bool isMusicFile(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "mp3" || ext == "ogg";
}

// Maps 0..1 to SDL_mixer's 0..128, rounded to nearest: 0.3 gives 38.9, cut to 38.
int toMixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override {
        // A failed open() has already undone its own setup, so there is nothing to close.
        if (!opened_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Music and chunks must be freed while the mixer is still open. Left to the member
        // destructors, they would be freed only after Mix_CloseAudio().
        music_.reset();
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioEngine: no audio subsystem: %s", SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("AudioEngine: no audio device: %s", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // Mix_AllocateChannels() returns the number of channels it has set up, which keeps owners_
        // the same length as the mixer's channel list.
        owners_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), -1);
        opened_ = true;
        return true;
    }

    bool play(int id, const std::string& path, bool loop, float volume) override {
        if (isMusicFile(path)) return playMusic(id, path, loop, volume);
        Mix_Chunk* chunk = loadChunk(path);
        if (!chunk) return false;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {  // every channel busy: make room rather than drop the sound
            // Doubles the channels, 16 to 32 for example. Sounds already running keep their
            // channel and owner, and the new slots start at -1.
            owners_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owners_.size()) * 2)), -1);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (channel < 0) return false;
        }
        Mix_Volume(channel, toMixVolume(volume));
        // Overwrites the id of a sound that ended here earlier, so that old id no longer finds
        // this channel.
        owners_[static_cast<size_t>(channel)] = id;
        // Remembered so that uncache() can tell which channels use a chunk. The entry stays after
        // the sound ends, until the channel is reused or the chunk is uncached.
        channelChunks_[channel] = chunk;
        return true;
    }

    void stop(int id) override {
        if (id == musicId_) {
            Mix_HaltMusic();
            musicId_ = -1;
            return;
        }
        int ch = channelOf(id);
        if (ch >= 0) {
            Mix_HaltChannel(ch);
            owners_[static_cast<size_t>(ch)] = -1;
        }
    }
    void stopAll() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        std::fill(owners_.begin(), owners_.end(), -1);
        musicId_ = -1;
    }
    void pause(int id) override {
        if (id == musicId_) Mix_PauseMusic();
        else if (int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
    }
    void resume(int id) override {
        if (id == musicId_) Mix_ResumeMusic();
        else if (int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
    }
    void pauseAll() override {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    void resumeAll() override {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    void setVolume(int id, float volume) override {
        if (id == musicId_) Mix_VolumeMusic(toMixVolume(volume));
        else if (int ch = channelOf(id); ch >= 0) Mix_Volume(ch, toMixVolume(volume));
    }
    AudioState getState(int id) override {
        if (id == musicId_) {
            // musicId_ is kept when music ends by itself, so the mixer has to be asked whether it
            // still plays.
            if (!Mix_PlayingMusic()) return AudioState::STOPPED;
            return Mix_PausedMusic() ? AudioState::PAUSED : AudioState::PLAYING;
        }
        int ch = channelOf(id);
        if (ch < 0) return AudioState::STOPPED;
        return Mix_Paused(ch) ? AudioState::PAUSED : AudioState::PLAYING;
    }
    // Music is opened by play(), so this returns true for it without touching the file.
    bool preload(const std::string& path) override { return isMusicFile(path) || loadChunk(path) != nullptr; }
    void uncache(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        for (auto& [channel, chunk] : channelChunks_) {  // never free a chunk that is still sounding
            if (chunk == it->second.get()) {
                Mix_HaltChannel(channel);
                owners_[static_cast<size_t>(channel)] = -1;
                // Written through the reference into channelChunks_, so no pointer to the freed
                // chunk remains.
                chunk = nullptr;
            }
        }
        chunks_.erase(it);
    }
    void uncacheAll() override {
        // Channels must be silent before their chunks go. Music is not in this cache and plays on.
        Mix_HaltChannel(-1);
        std::fill(owners_.begin(), owners_.end(), -1);
        channelChunks_.clear();
        chunks_.clear();
    }

private:
    // A channel belongs to an id until it finishes or another sound takes it.
    int channelOf(int id) {
        for (size_t ch = 0; ch < owners_.size(); ++ch) {
            if (owners_[ch] != id) continue;
            // Mix_Playing() also counts a paused channel, so a paused sound keeps its id. A
            // finished one is released here, on the first lookup after its end.
            if (Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
            owners_[ch] = -1;
            return -1;
        }
        return -1;
    }

    Mix_Chunk* loadChunk(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second.get();
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));  // the facade reports a failure once
        if (!chunk) return nullptr;
        return chunks_.emplace(path, std::move(chunk)).first->second.get();
    }

    bool playMusic(int id, const std::string& path, bool loop, float volume) {
        // Loaded before the old music is halted, so a file that fails to load leaves the current
        // music playing.
        MusicPtr music(Mix_LoadMUS(path.c_str()));
        if (!music) return false;
        Mix_HaltMusic();  // before the old music is freed
        // The count here is the number of plays, so 1 means once, while Mix_PlayChannel() counts
        // extra repeats and takes 0 for that.
        if (Mix_PlayMusic(music.get(), loop ? -1 : 1) != 0) {
            // The old music was halted above, so its id and data are dropped too; the new music is
            // freed on return.
            musicId_ = -1;
            music_.reset();
            return false;
        }
        Mix_VolumeMusic(toMixVolume(volume));
        // Frees the previous music and keeps the new one alive, since the mixer streams from it
        // while it plays.
        music_ = std::move(music);
        musicId_ = id;
        return true;
    }

    std::unordered_map<std::string, ChunkPtr> chunks_;
    std::unordered_map<int, Mix_Chunk*> channelChunks_;
    std::vector<int> owners_;  // id playing on each channel, -1 for none
    MusicPtr music_;
    int musicId_ = -1;
    bool opened_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlAudioBackend() {
    auto backend = std::make_unique<SdlAudioBackend>();
    // The half-made backend is destroyed here; opened_ is still false, so its destructor does
    // nothing to the mixer.
    if (!backend->open()) return nullptr;
    return backend;
}

}  // namespace engine
