/*
 * Drives each frame as input, step, then present, so a frame in which the Director is told to end
 * is still shown and counted.
 */
#include "engine/scene/loop/Platform.h"

#include "engine/scene/loop/Director.h"

namespace engine {

unsigned long runFrameLoop(Platform& platform, unsigned long maxFrames) {
    Director* director = Director::getInstance();
    unsigned long frames = 0;
    while (!director->isEnding() && (maxFrames == 0 || frames < maxFrames)) {
        if (!platform.processEvents()) break;
        director->stepFrame(platform.nextFrameDelta());
        platform.present();
        ++frames;
    }
    return frames;
}

}  // namespace engine
