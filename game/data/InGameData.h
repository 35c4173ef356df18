#pragma once
#include "engine/core/Ref.h"
#include "game/data/QZDataChangeListener.h"

// State of the run in progress. The owners of each rule read and write the
// fields directly and call dataChanged() when the change should show.
class InGameData : public engine::Ref {
public:
    static InGameData* getInstance();
    static void releaseInstance();

    ~InGameData() override;

    void resetGameData();
    void dataChanged();
    void addAListener(QZDataChangeListener* listener);
    void removeAListener(QZDataChangeListener* listener);

    // The one-second run clock on the global scheduler.
    void startTimeCount();
    void pauseTimeCount();
    void resumeTimeCount();
    void endTimeCount();
    void gameTimeLoop(float dt);

    int maxLives = 5;
    int maxBlood = 3;
    int maxShells = 50;
    int lives = 4;
    int blood = 1;
    int shells = 0;  // given its run value by resetGameData
    int score = 0;
    int reliveCount = 0;
    int timeCount = 0;

private:
    InGameData() = default;

    QZDataChangeListenerList listeners_;
};
