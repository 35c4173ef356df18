/*
 * Plays keyframed skeleton movements and draws the result as one node. An update moves the frame
 * counter on, queues the events passed on the way, samples the bones into poses and has the
 * armature turn these into world transforms, which draw then uses. Callbacks run last, so they see
 * the finished pose. Bones, their data and a movement's key lists share one index. The armature
 * owns the animation, which only points back until detach clears that pointer.
 */
#include "engine/scene/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kFrameEpsilon = 1e-3f;  // float steps of 1/60 s must not miss a frame
constexpr int kMaxLapsPerUpdate = 16;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rotation is mixed as a plain number, not the shorter way round: 350 to 10 at t 0.5 gives 180. A
// display index cannot be mixed, so b's is taken.
BonePose mix(const BonePose& a, const BonePose& b, float t) {
    BonePose p;
    p.x = lerp(a.x, b.x, t);
    p.y = lerp(a.y, b.y, t);
    p.rotation = lerp(a.rotation, b.rotation, t);
    p.scaleX = lerp(a.scaleX, b.scaleX, t);
    p.scaleY = lerp(a.scaleY, b.scaleY, t);
    p.opacity = lerp(a.opacity, b.opacity, t);
    p.display = b.display;
    return p;
}

// Expects keys in ascending frame order. Mixes from the last key reached towards the next: keys at
// 0 and 10 with x 0 and 20 give x 8 at frame 4. Outside the keys the nearest pose holds, and a key
// without tween holds until the next one.
BonePose sample(const std::vector<BoneKeyframe>& keys, const BonePose& rest, float frame) {
    if (keys.empty()) return rest;
    if (frame <= static_cast<float>(keys.front().frame)) return keys.front().pose;
    size_t i = 0;
    while (i + 1 < keys.size() && static_cast<float>(keys[i + 1].frame) <= frame) ++i;
    const BoneKeyframe& k = keys[i];
    if (i + 1 == keys.size() || !k.tween) return k.pose;
    const BoneKeyframe& next = keys[i + 1];
    float span = static_cast<float>(next.frame - k.frame);
    BonePose p = mix(k.pose, next.pose, span > 0 ? (frame - static_cast<float>(k.frame)) / span : 1.0f);
    // The picture switches only when its key is reached, not while easing towards it.
    p.display = k.pose.display;
    return p;
}

AffineTransform localTransform(const BonePose& p) {
    // Positive rotation turns clockwise, so the angle is negated: 90 degrees at unit scale gives a
    // = 0 and b = -1.
    float rad = -degToRad(p.rotation);
    float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * p.scaleX;
    t.b = sn * p.scaleX;
    t.c = -sn * p.scaleY;
    t.d = cs * p.scaleY;
    t.tx = p.x;
    t.ty = p.y;
    return t;
}

}  // namespace

// ArmatureAnimation --------------------------------------------------------

int ArmatureAnimation::getMovementCount() const {
    return armature_ ? static_cast<int>(armature_->data_->movements.size()) : 0;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    return armature_ && armature_->data_->movement(name) != nullptr;
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    if (!armature_) return;
    const MovementData* m = armature_->data_->movement(name);
    if (!m) {
        if (std::find(unknownLogged_.begin(), unknownLogged_.end(), name) == unknownLogged_.end()) {
            unknownLogged_.push_back(name);
            log("Armature %s: no movement \"%s\"", armature_->data_->name.c_str(), name.c_str());
        }
        return;
    }
    bool posed = !blendFrom_.empty();  // the very first movement has nothing to ease from
    blendFrom_.clear();
    // Copies the poses on show, so a play in the middle of a blend continues from what is visible.
    for (const auto& bone : armature_->bones_) blendFrom_.push_back(bone.pose);
    movement_ = m;
    currentID_ = name;
    frame_ = 0;
    loop_ = loop < 0 ? m->loop : loop > 0;
    blendFrames_ = posed ? static_cast<float>(durationTo < 0 ? m->blendFrames : durationTo) : 0;
    blendElapsed_ = 0;
    paused_ = false;
    // Only queued here; update delivers it, even when paused or when dt is 0.
    pending_.push_back({true, MovementEventType::START, name, "", 0});
    applyPose();
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!armature_ || index < 0 || index >= getMovementCount()) return;
    play(armature_->data_->movements[static_cast<size_t>(index)].name, durationTo, loop);
}

// Events already queued are still delivered, and blendFrom_ is kept, so the next play can ease out
// of the held pose.
void ArmatureAnimation::stop() {
    movement_ = nullptr;
    currentID_.clear();
}

void ArmatureAnimation::applyPose() {
    if (!armature_ || !movement_) return;
    auto& bones = armature_->bones_;
    const auto& data = armature_->data_->bones;
    // With 10 blend frames and 2.5 elapsed, t is 0.25, a quarter of the way from the old pose to
    // the target.
    float t = blendFrames_ > 0 ? std::min(1.0f, blendElapsed_ / blendFrames_) : 1.0f;
    for (size_t i = 0; i < bones.size(); ++i) {
        BonePose target = sample(movement_->boneFrames[i], data[i].rest, frame_);
        bones[i].pose = (t < 1 && i < blendFrom_.size()) ? mix(blendFrom_[i], target, t) : target;
    }
    armature_->computeTransforms();
}

// The window includes from and excludes to, so successive updates do not repeat a key: 0 to 2
// takes keys 0 and 1, then 2 to 4 takes key 2.
void ArmatureAnimation::fireKeyEvents(float from, float to) {
    if (!frameCallback_ || !movement_) return;
    const auto& data = armature_->data_->bones;
    for (size_t b = 0; b < movement_->boneFrames.size(); ++b) {
        for (const BoneKeyframe& k : movement_->boneFrames[b]) {
            float f = static_cast<float>(k.frame);
            if (!k.event.empty() && f >= from - kFrameEpsilon && f < to - kFrameEpsilon)
                pending_.push_back({false, MovementEventType::START, k.event, data[b].name, k.frame});
        }
    }
}

void ArmatureAnimation::update(float dt) {
    if (!armature_) return;
    if (movement_ && !paused_ && dt > 0) {
        // Counted in frames: 0.25 s at frame rate 24 and speed 2 advances 12. The blend uses the
        // same count, so the speed scale affects it too.
        float advance = dt * movement_->frameRate * speedScale_;
        float duration = static_cast<float>(movement_->duration);
        float from = frame_, to = frame_ + advance;
        blendElapsed_ += advance;
        if (to < duration - kFrameEpsilon) {
            fireKeyEvents(from, to);
            frame_ = to;
        } else if (loop_ && duration > 0) {
            // Finishes this lap; the loop below then fires a full window for each whole lap
            // skipped. From 8 to 33 with duration 10, three LOOP_COMPLETE events are queued and
            // the frame ends at 3.
            fireKeyEvents(from, duration);
            // A long stall (or a huge speed) must not loop here for ever: after a
            // few laps the rest is dropped.
            if (!std::isfinite(to)) to = 0;
            int laps = 0;
            while (to >= duration - kFrameEpsilon) {
                to -= duration;
                pending_.push_back({true, MovementEventType::LOOP_COMPLETE, movement_->name, "", 0});
                if (++laps >= kMaxLapsPerUpdate) {
                    // Keeps the place within the lap while the remaining laps and their events are
                    // dropped.
                    to = std::fmod(std::max(0.0f, to), duration);
                    break;
                }
                if (to >= duration - kFrameEpsilon) fireKeyEvents(0, duration);
            }
            // The epsilon lets a lap end at 9.9995 of 10, which would leave the frame just below
            // zero.
            frame_ = std::max(0.0f, to);
            fireKeyEvents(0, frame_);
        } else if (loop_) {
            frame_ = 0;  // a looping movement of no length is a still pose
        } else {
            // Reaches one frame past the end so that a key on the last frame still fires.
            fireKeyEvents(from, duration + 1);
            frame_ = duration;
            // Must run before movement_ is cleared, since applyPose does nothing without a
            // movement.
            applyPose();
            pending_.push_back({true, MovementEventType::COMPLETE, movement_->name, "", 0});
            movement_ = nullptr;
            currentID_.clear();
        }
        applyPose();
    }
    deliver();
}

void ArmatureAnimation::deliver() {
    if (pending_.empty() || !armature_) return;
    std::vector<Pending> events;
    // Swapped out so that a callback calling play adds to a fresh queue, not the one being walked;
    // its START comes with the next update.
    events.swap(pending_);
    RefPtr<Armature> keep(armature_);  // a callback may remove the armature
    RefPtr<ArmatureAnimation> self(this);
    for (const Pending& e : events) {
        if (!armature_) break;
        if (e.movement) {
            // Called through a copy, so a callback may replace itself while it runs.
            if (MovementEventCallback cb = movementCallback_) cb(armature_, e.type, e.name);
        } else if (FrameEventCallback cb = frameCallback_) {
            cb(armature_, e.name, e.bone, e.frame);
        }
    }
}

// Armature -------------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
    return makeAutoreleasedWith<Armature>([&](Armature* a) { return a->init(name); });
}

bool Armature::init(const std::string& name) {
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) return false;
    FileUtils* fu = FileUtils::getInstance();
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bone = data_->bones[i];
        bones_[i].pose = bone.rest;
        for (const std::string& display : bone.displays) {
            std::string file = data_->folder + display;
            // A missing picture shows as the placeholder box, not as a hole in the body.
            Sprite* sprite = fu->isFileExist(file) ? Sprite::createOrPlaceholder(file)
                                                   : Sprite::createWithSpriteFrameNameOrPlaceholder(display);
            if (sprite) sprite->setAnchorPoint(bone.pivot);
            // Null is stored too, which keeps the list in step with the display index in the
            // poses.
            bones_[i].displays.emplace_back(sprite);
        }
        boneOrder_.push_back(i);
    }
    std::stable_sort(boneOrder_.begin(), boneOrder_.end(),
                     [this](size_t a, size_t b) { return data_->bones[a].z < data_->bones[b].z; });
    const Rect& box = data_->boundingBox;
    setContentSize(box.size);
    // Puts the anchor on the skeleton's origin: a box at (-20, -10) of size 100 by 50 gives (0.2,
    // 0.2). An empty side gives 0 instead of a division by zero.
    setAnchorPoint(Vec2(box.size.width > 0 ? -box.origin.x / box.size.width : 0,
                        box.size.height > 0 ? -box.origin.y / box.size.height : 0));
    animation_ = makeRef<ArmatureAnimation>(this);
    computeTransforms();
    return true;
}

Armature::~Armature() {
    // Another holder may keep the animation alive, and its plain pointer would then dangle.
    if (animation_) animation_->detach();
}

const BonePose* Armature::getBonePose(const std::string& bone) const {
    int i = data_->boneIndex(bone);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)].pose;
}

Node* Armature::getBoneDisplay(const std::string& bone) const {
    int i = data_->boneIndex(bone);
    return i < 0 ? nullptr : displayOf(bones_[static_cast<size_t>(i)]);
}

Node* Armature::displayOf(const BoneState& bone) const {
    int d = bone.pose.display;
    if (d < 0 || d >= static_cast<int>(bone.displays.size())) return nullptr;
    return bone.displays[static_cast<size_t>(d)].get();
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) { animation_->update(dt); }

// Reads the parent's world transform in the same pass, so parents must come before their children
// in the data.
void Armature::computeTransforms() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        AffineTransform local = localTransform(bones_[i].pose);
        int parent = data_->bones[i].parent;
        bones_[i].world = parent >= 0 ? bones_[static_cast<size_t>(parent)].world.concat(local) : local;
    }
}

void Armature::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    // Displays live in bones_, not among the children, so the cascade is passed on by hand;
    // without cascading they get white.
    Color3B c = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (auto& bone : bones_)
        for (auto& d : bone.displays)
            if (d) d->updateDisplayedColor(c);
}

void Armature::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    uint8_t o = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& bone : bones_)
        for (auto& d : bone.displays)
            if (d) d->updateDisplayedOpacity(o);
}

void Armature::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer->isDrawing()) return;
    const Rect& box = data_->boundingBox;
    // Moves the box's corner to the node's origin: with a box at (-20, -10), the skeleton's origin
    // is drawn at (20, 10).
    AffineTransform toNode = transform.concat(AffineTransform::translation(-box.origin.x, -box.origin.y));
    Color3B colour = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    uint8_t opacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (size_t i : boneOrder_) {
        const BoneState& bone = bones_[i];
        Node* display = displayOf(bone);
        if (!display) continue;
        display->setOpacity(static_cast<uint8_t>(std::lround(bone.pose.opacity)));
        display->updateDisplayedOpacity(opacity);
        display->updateDisplayedColor(colour);
        display->visit(renderer, toNode.concat(bone.world), true);
    }
}

}  // namespace engine
