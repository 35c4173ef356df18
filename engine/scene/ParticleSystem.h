#pragma once
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Value.h"
#include "engine/resources/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A gravity emitter from our particle file format (docs/asset-formats.md).
// The simulation runs in update() while the node is on a running scene, with
// engine::Random, so a headless run is repeatable; each particle is drawn as a
// textured quad.
class ParticleSystem : public Node {
public:
    // Where the particles live once emitted:
    //  FREE     - in the world: moving the emitter leaves them behind;
    //  RELATIVE - in the emitter's parent: they follow the parent, not the emitter;
    //  GROUPED  - in the emitter: they move with it.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

    struct Config {
        int totalParticles = 0;
        float emissionRate = 0;  // per second
        float duration = DURATION_INFINITY;
        float life = 1, lifeVar = 0;
        float speed = 0, speedVar = 0;
        float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
        Vec2 gravity;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        Vec2 posVar;
        Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
        float startSize = 10, startSizeVar = 0;
        float endSize = START_SIZE_EQUAL_TO_END_SIZE, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        std::string texture;  // a file or a sprite-frame name; empty: a soft dot
        bool additive = false;
        PositionType positionType = PositionType::FREE;
    };

    // nullptr (logged) when the file is missing or not a particle file.
    static ParticleSystem* create(const std::string& file);
    // Reads a particle file and its texture ahead of the first create(); false
    // when it cannot be used. Files are read once: later creates reuse them.
    static bool preloadFile(const std::string& file);
    static ParticleSystem* createWithConfig(const Config& config);
    // Reads a particle file's dictionary; false with a reason when it is not one.
    static bool parseConfig(const ValueMap& dict, Config& out, std::string& error);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithConfig(const Config& config);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    // Restarts emission from nothing.
    void resetSystem();
    // Emission stops; living particles live out their time.
    void stopSystem();
    bool isActive() const { return active_; }
    // No more emission and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType getPositionType() const { return config_.positionType; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setTotalParticles(int total);
    int getTotalParticles() const { return config_.totalParticles; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    const Vec2& getGravity() const { return config_.gravity; }
    void setPosVar(const Vec2& v) { config_.posVar = v; }
    void setBlendAdditive(bool additive) { config_.additive = additive; }
    bool isBlendAdditive() const { return config_.additive; }
    const Config& getConfig() const { return config_; }

    // The picture of each particle; nullptr: the built-in dot.
    void setSpriteFrame(SpriteFrame* frame) { frame_ = frame; }
    void setTexture(Texture2D* texture);

private:
    // The parsed file, cached; nullptr (logged once) when it cannot be used.
    static const Config* configOfFile(const std::string& file);
    struct Particle {
        Vec2 pos;       // from the emitter's origin at birth, node space
        Vec2 origin;    // the emitter at birth: world (FREE) or parent space (RELATIVE)
        Vec2 dir;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        float radialAccel = 0, tangentialAccel = 0;
    };
    void addParticle();
    void loadTexture();

    Config config_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    RefPtr<SpriteFrame> frame_;
    bool textureLoaded_ = false;
    std::vector<Quad> quads_;
};

}  // namespace engine
