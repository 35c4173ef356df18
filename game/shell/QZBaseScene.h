#pragma once
#include <string>

#include "engine/scene/Scene.h"
#include "game/framework/QZSceneMusic.h"

// A scene with its own background music: entering the stage silences what the
// previous scene left playing and starts this scene's music.
class QZBaseScene : public engine::Scene, public QZSceneMusic {
public:
    QZBaseScene() = default;
    ~QZBaseScene() override = default;

    void onEnter() override;
    void onExit() override;

    std::string getBgm() const override { return bgm_; }
    bool isBgmLoop() const override { return bgmLoop_; }

protected:
    std::string bgm_;  // asset path; set by the subclass constructor
    bool bgmLoop_ = true;
};
