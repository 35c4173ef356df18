/*
 * Keeps three on/off switches and checks them on each play request: music needs master and music,
 * effects need master and effects. Started music is recorded by path with its audio id, so it can
 * later be stopped by path. Switching master or music changes the flag first, then stops all sound
 * or replays the running scene's music, and saves last.
 */
#include "game/framework/QZSoundEngine.h"

#include "engine/core/RefPtr.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "game/framework/QZSceneMusic.h"

namespace {

engine::RefPtr<QZSoundEngine>& instance() {
    static engine::RefPtr<QZSoundEngine> engine;
    return engine;
}

}  // namespace

QZSoundEngine* QZSoundEngine::getInstance() {
    auto& sound = instance();
    if (!sound) {
        sound = engine::RefPtr<QZSoundEngine>::adopt(new QZSoundEngine());
    }
    return sound.get();
}

void QZSoundEngine::releaseInstance() { instance() = nullptr; }

QZSoundEngine::QZSoundEngine() { readData(); }

void QZSoundEngine::readData() {
    auto* store = engine::UserDefault::getInstance();
    masterOn_ = store->getBoolForKey(kMasterKey, true);
    musicOn_ = store->getBoolForKey(kMusicKey, true);
    effectOn_ = store->getBoolForKey(kEffectKey, true);
}

void QZSoundEngine::saveData() {
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kMasterKey, masterOn_);
    store->setBoolForKey(kMusicKey, musicOn_);
    store->setBoolForKey(kEffectKey, effectOn_);
    store->flushInBackground();
}

// A request made while a switch is off is dropped, not queued; the scene's music comes back
// through switchChanged.
void QZSoundEngine::playBgm(const std::string& path, bool loop) {
    if (path.empty() || !masterOn_ || !musicOn_) return;
    playingMusic_[path] = engine::AudioEngine::play2d(path, loop, 1.0f);
}

void QZSoundEngine::stopBgm(const std::string& path) {
    auto it = playingMusic_.find(path);
    if (it == playingMusic_.end()) return;
    engine::AudioEngine::stop(it->second);
    playingMusic_.erase(it);
}

void QZSoundEngine::playEffect(const std::string& path) {
    if (path.empty() || !masterOn_ || !effectOn_) return;
    // The id is not kept, so stopBgm cannot reach an effect; stopAllSounds can.
    engine::AudioEngine::play2d(path, false, 1.0f);
}

void QZSoundEngine::stopAllSounds() {
    playingMusic_.clear();
    engine::AudioEngine::stopAll();
}

void QZSoundEngine::setBGMEnable(bool on) {
    if (musicOn_ == on) return;
    musicOn_ = on;
    switchChanged(on);
}

void QZSoundEngine::setSoundEnable(bool on) {
    if (masterOn_ == on) return;
    masterOn_ = on;
    switchChanged(on);
}

void QZSoundEngine::setEffectEnable(bool on) {
    if (effectOn_ == on) return;
    effectOn_ = on;
    saveData();
}

// The cast gives null when no scene runs or the scene has no QZSceneMusic; then nothing plays, but
// the switches are still saved. With master on and music off, playBgm itself refuses.
void QZSoundEngine::switchChanged(bool on) {
    if (!on) {
        stopAllSounds();
    } else if (auto* music = dynamic_cast<QZSceneMusic*>(engine::Director::getInstance()->getRunningScene())) {
        playBgm(music->getBgm(), music->isBgmLoop());
    }
    saveData();
}
