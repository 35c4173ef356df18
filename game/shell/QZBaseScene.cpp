/*
 * Stops every sound as a scene enters, before that scene's own music starts.
 */
#include "game/shell/QZBaseScene.h"

#include "game/framework/QZSoundEngine.h"

void QZBaseScene::onEnter() {
    engine::Scene::onEnter();
    QZSoundEngine* sound = QZSoundEngine::getInstance();
    sound->stopAllSounds();
    sound->playBgm(bgm_, bgmLoop_);
}

void QZBaseScene::onExit() { engine::Scene::onExit(); }
