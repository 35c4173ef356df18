/*
 * Plays music and effects through the audio engine, subject to the player's switches and volumes,
 * which are loaded on construction and written back after each change. Music ids are remembered by
 * path so that tracks can be stopped or change volume later; effects are started and forgotten.
 * Both the master and music switches end in one shared step that silences everything or restarts
 * the scene's music.
 */
#include "game/framework/QZSoundEngine.h"

#include <algorithm>

#include "engine/core/RefPtr.h"
#include "engine/device/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/framework/QZSceneMusic.h"

namespace {

int percent(int value) { return std::clamp(value, 0, 100); }
// Dividing as float matters: 70 gives 0.7, where integer division would give 0.
float gain(int percent) { return static_cast<float>(percent) / 100.0f; }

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
    // Clamped on reading too, so a stored 130 becomes 100 and the gain stays within 0 to 1.
    musicVolume_ = percent(store->getIntegerForKey(kMusicVolumeKey, 100));
    effectVolume_ = percent(store->getIntegerForKey(kEffectVolumeKey, 100));
}

void QZSoundEngine::saveData() {
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kMasterKey, masterOn_);
    store->setBoolForKey(kMusicKey, musicOn_);
    store->setBoolForKey(kEffectKey, effectOn_);
    store->setIntegerForKey(kMusicVolumeKey, musicVolume_);
    store->setIntegerForKey(kEffectVolumeKey, effectVolume_);
    store->flushInBackground();
}

void QZSoundEngine::playBgm(const std::string& path, bool loop) {
    if (path.empty() || !masterOn_ || !musicOn_) return;
    playingMusic_[path] = engine::AudioEngine::play2d(path, loop, gain(musicVolume_));
}

void QZSoundEngine::stopBgm(const std::string& path) {
    auto it = playingMusic_.find(path);
    if (it == playingMusic_.end()) return;
    engine::AudioEngine::stop(it->second);
    playingMusic_.erase(it);
}

void QZSoundEngine::playEffect(const std::string& path) {
    if (path.empty() || !masterOn_ || !effectOn_) return;
    engine::AudioEngine::play2d(path, false, gain(effectVolume_));
}

void QZSoundEngine::stopAllSounds() {
    playingMusic_.clear();
    // Reaches effects too, although their ids are not recorded.
    engine::AudioEngine::stopAll();
}

void QZSoundEngine::setBGMEnable(bool on) {
    // Without this check, a repeated "on" would start the scene's music a second time.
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
    // Checked only when an effect starts, so one already sounding plays out.
    effectOn_ = on;
    saveData();
}

void QZSoundEngine::setMusicVolume(int value) {
    value = percent(value);
    if (value == musicVolume_) return;
    musicVolume_ = value;
    for (const auto& playing : playingMusic_) engine::AudioEngine::setVolume(playing.second, gain(musicVolume_));
    saveData();
}

void QZSoundEngine::setEffectVolume(int value) {
    value = percent(value);
    if (value == effectVolume_) return;
    effectVolume_ = value;
    saveData();
}

// Callers set their switch first, because playBgm tests both: turning music on while master is off
// starts nothing but is still saved. The cast gives null, and so no music, when no scene runs or
// it has no music interface.
void QZSoundEngine::switchChanged(bool on) {
    if (!on) {
        stopAllSounds();
    } else if (auto* music = dynamic_cast<QZSceneMusic*>(engine::Director::getInstance()->getRunningScene())) {
        playBgm(music->getBgm(), music->isBgmLoop());
    }
    saveData();
}
