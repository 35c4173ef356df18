#pragma once
#include <string>

namespace engine {
class ActionInterval;
class Action;
class Animation;
class Sprite;
}  // namespace engine

// Pictures and frame animations of the world's entities. Animations come from
// QZAnimationManager, cached by name. A frame missing from the loaded sheets
// gives an empty picture (size 0) instead of none, so the entity still works;
// a missing animation gives no action.
namespace entityart {

// A sprite of the sheet frame, or an empty sprite when the frame is unknown.
engine::Sprite* pictureOf(const std::string& frameName);
// Shows the frame on the sprite; false (the sprite keeps its frame) when unknown.
bool showFrame(engine::Sprite* sprite, const std::string& frameName);
// The animation of the frames "<name>_0.png" ... "<name>_<frames-1>.png" at
// `delay` s each: the cached one of that name when it has these frames and
// timing, else one of its own (not cached); nullptr when a frame is missing.
engine::Animation* animationOf(const std::string& name, int frames, float delay);
// That animation played once (an engine::Animate), or nullptr.
engine::ActionInterval* animateOnce(const std::string& name, int frames, float delay);
// The same looped forever, or nullptr.
engine::Action* animateForever(const std::string& name, int frames, float delay);

}  // namespace entityart
