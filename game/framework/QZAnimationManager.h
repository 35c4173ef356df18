#pragma once

namespace engine {
class Animation;
}

// Frame animations built from numbered sheet frames ("<name>_0.png" ...) and
// kept in the engine's animation cache under their name: the first request of
// a name fixes its frames and timing for the rest of the process.
class QZAnimationManager {
public:
    static QZAnimationManager* getInstance();
    static void releaseInstance();

    // Owned by the animation cache; nullptr when the name is empty, `frames` is
    // not positive or a frame is missing (nothing is cached then).
    engine::Animation* getAnimationByName(const char* name, int frames, float delay);

private:
    QZAnimationManager() = default;
};
