#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
// (armature, event name, bone name, frame of the keyframe)
using FrameEventCallback = std::function<void(Armature*, const std::string& event, const std::string& bone, int frame)>;

// Plays the movements of one armature. Time advances with the armature's
// update; events are delivered at the end of that update, in order, so a
// callback may play another movement or remove the armature.
class ArmatureAnimation : public Ref {
public:
    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}

    // durationTo: blend frames, -1 = the movement's own; loop: 0 or 1, -1 = the
    // movement's own. An unknown name is logged once and changes nothing.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Holds the current pose and leaves no current movement.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    bool isPlaying() const { return movement_ != nullptr && !paused_; }
    void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speedScale_; }

    // The movement last played until it has finished ("" after a non-looping one ends).
    const std::string& getCurrentMovementID() const { return currentID_; }
    // Frame within the current movement.
    float getCurrentFrame() const { return frame_; }
    int getMovementCount() const;
    bool hasMovement(const std::string& name) const;

    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    void update(float dt);
    // Armature is going away: no more callbacks into it.
    void detach() { armature_ = nullptr; }

private:
    struct Pending {
        bool movement;
        MovementEventType type;
        std::string name, bone;
        int frame;
    };
    void applyPose();
    void fireKeyEvents(float from, float to);
    void deliver();

    Armature* armature_;  // owns this
    const MovementData* movement_ = nullptr;
    std::string currentID_;
    float frame_ = 0;
    bool loop_ = false;
    float blendFrames_ = 0, blendElapsed_ = 0;
    std::vector<BonePose> blendFrom_;
    float speedScale_ = 1;
    bool paused_ = false;
    std::vector<Pending> pending_;
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
    std::vector<std::string> unknownLogged_;
};

// A skeletal animation built from registered armature data: bones carrying
// sprite-frame (or image) displays, posed by the current movement. Its content
// size is the data's bounding box, whose lower-left corner is the node's
// origin; the default anchor sits on the skeleton's origin. Colour and opacity
// cascade to the bones. Ordinary children may be added as to any node.
class Armature : public Node {
public:
    // nullptr when no armature of that name is registered.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    ArmatureData* getArmatureData() const { return data_.get(); }
    const std::string& getArmatureName() const { return data_->name; }

    // Pose of a bone now (armature space, before the bounding-box shift); nullptr when unknown.
    const BonePose* getBonePose(const std::string& bone) const;
    // The picture a bone shows now, or nullptr.
    Node* getBoneDisplay(const std::string& bone) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

private:
    friend class ArmatureAnimation;
    struct BoneState {
        BonePose pose;
        std::vector<RefPtr<Node>> displays;  // null where a display could not be made
        AffineTransform world;               // armature space
    };
    void computeTransforms();
    Node* displayOf(const BoneState& bone) const;

    RefPtr<ArmatureData> data_;
    RefPtr<ArmatureAnimation> animation_;
    std::vector<BoneState> bones_;
    std::vector<size_t> boneOrder_;  // bone indices by z
};

}  // namespace engine
