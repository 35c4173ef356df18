#pragma once
#include <string>

// What a scene tells the sound engine about its music; the game's scene base
// implements it, so switching music on can restart the running scene's music.
class QZSceneMusic {
public:
    virtual ~QZSceneMusic() = default;
    virtual std::string getBgm() const = 0;
    virtual bool isBgmLoop() const = 0;
};
