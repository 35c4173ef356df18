/*
 * Emits, moves and draws short-lived textured squares from a set of parameters, usually read from
 * a file. A file is parsed once into a cached Config, which each emitter copies. While the node is
 * in a running scene, update() adds particles at the emission rate up to the total, then ages and
 * moves them all. addParticle() turns start and end values into changes per second, so a step is
 * just addition. draw() loads the picture when first needed and sends all particles as quads in
 * one call.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Maps 0, 0.5 and 1 to -1, 0 and 1, so base + variance * rand11() spreads evenly to both sides of
// the base.
float rand11() { return Random::next01() * 2.0f - 1.0f; }

// Far above any effect of ours (the largest uses a few hundred).
constexpr int kMaxParticles = 10000;

float number(const ValueMap& d, const char* key, float fallback) {
    auto it = d.find(key);
    return it == d.end() ? fallback : it->second.asFloat();
}

// A missing key counts as success and leaves out as it was, so callers put the default there
// first. False means a value of the wrong length, with the reason in error.
bool colour(const ValueMap& d, const char* key, Color4F& out, std::string& error) {
    auto it = d.find(key);
    if (it == d.end()) return true;
    const ValueVector& v = it->second.asValueVector();
    if (v.size() != 4) {
        error = std::string(key) + " must be an array of four numbers";
        return false;
    }
    out = Color4F(v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat());
    return true;
}

Color4F clampColour(const Color4F& c) {
    return Color4F(clampf(c.r, 0, 1), clampf(c.g, 0, 1), clampf(c.b, 0, 1), clampf(c.a, 0, 1));
}

// Each channel gets its own random draw, so a variance shifts the hue as well as the brightness.
Color4F vary(const Color4F& base, const Color4F& var) {
    return clampColour(Color4F(base.r + var.r * rand11(), base.g + var.g * rand11(), base.b + var.b * rand11(),
                               base.a + var.a * rand11()));
}

// A soft white disc for emitters that name no picture.
Texture2D* dotTexture() {
    static const std::string key = "cloudstep:particle-dot";
    TextureCache* cache = TextureCache::getInstance();
    // The disc is drawn once and then shared through the texture cache by every emitter that needs
    // it.
    if (Texture2D* t = cache->getTextureForKey(key)) return t;
    constexpr int n = 32;
    std::vector<unsigned char> rgba(n * n * 4, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Takes the pixel's centre and scales it to -1..1, so the disc is symmetric: x = 0
            // gives -0.96875 and x = 31 gives 0.96875.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = clampf(1.0f - std::sqrt(dx * dx + dy * dy), 0, 1);
            // Only alpha varies, since the buffer starts out all white. Squaring softens the edge:
            // halfway out a is 0.5, and alpha is a quarter of full. Corners lie beyond radius 1
            // and clamp to 0.
            rgba[(y * n + x) * 4 + 3] = static_cast<unsigned char>(a * a * 255);
        }
    }
    Texture2D* t = Texture2D::createWithRGBA(rgba.data(), n, n);
    if (t) cache->addTexture(t, key);
    return t;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    return makeAutoreleasedWith<ParticleSystem>([&](ParticleSystem* p) { return p->initWithFile(file); });
}

ParticleSystem* ParticleSystem::createWithConfig(const Config& config) {
    return makeAutoreleasedWith<ParticleSystem>([&](ParticleSystem* p) { return p->initWithConfig(config); });
}

// Fills c from the file's values, with defaults for missing keys. Only maxParticles is required.
// On false, error holds the reason and c may be partly filled, so it must not be used.
bool ParticleSystem::parseConfig(const ValueMap& d, Config& c, std::string& error) {
    c = Config();
    auto total = d.find("maxParticles");
    if (total == d.end() || total->second.asInt() <= 0) {
        error = "no positive maxParticles";
        return false;
    }
    // A damaged count must not let the emitter grow without bound.
    c.totalParticles = std::min(total->second.asInt(), kMaxParticles);
    c.life = std::max(0.0f, number(d, "life", 1));
    c.lifeVar = number(d, "lifeVariance", 0);
    // The default rate fills the emitter in one lifetime: 100 particles living 2 s give 50 per
    // second. A life of 0 gives a rate of 0, which avoids the division and emits nothing.
    c.emissionRate = number(d, "emissionRate", c.life > 0 ? c.totalParticles / c.life : 0);
    c.duration = number(d, "duration", DURATION_INFINITY);
    c.speed = number(d, "speed", 0);
    c.speedVar = number(d, "speedVariance", 0);
    c.angle = number(d, "angle", 90);
    c.angleVar = number(d, "angleVariance", 0);
    c.gravity = Vec2(number(d, "gravityX", 0), number(d, "gravityY", 0));
    c.radialAccel = number(d, "radialAcceleration", 0);
    c.radialAccelVar = number(d, "radialAccelVariance", 0);
    c.tangentialAccel = number(d, "tangentialAcceleration", 0);
    c.tangentialAccelVar = number(d, "tangentialAccelVariance", 0);
    c.posVar = Vec2(number(d, "sourcePositionVarianceX", 0), number(d, "sourcePositionVarianceY", 0));
    if (!colour(d, "startColor", c.startColor, error) || !colour(d, "startColorVariance", c.startColorVar, error))
        return false;
    // Must come after startColor is read and before endColor, because colour() keeps this value
    // when the key is absent.
    c.endColor = c.startColor;  // no end colour: no change over the life
    if (!colour(d, "endColor", c.endColor, error) || !colour(d, "endColorVariance", c.endColorVar, error)) return false;
    c.startSize = number(d, "startSize", 10);
    c.startSizeVar = number(d, "startSizeVariance", 0);
    // The default is a marker rather than a size: addParticle() then leaves the size constant.
    c.endSize = number(d, "endSize", START_SIZE_EQUAL_TO_END_SIZE);
    c.endSizeVar = number(d, "endSizeVariance", 0);
    c.startSpin = number(d, "startSpin", 0);
    c.startSpinVar = number(d, "startSpinVariance", 0);
    // Defaults to the start spin, so without variances a particle keeps its angle.
    c.endSpin = number(d, "endSpin", c.startSpin);
    c.endSpinVar = number(d, "endSpinVariance", 0);
    if (auto it = d.find("texture"); it != d.end()) c.texture = it->second.asString();
    if (auto it = d.find("blend"); it != d.end()) {
        std::string blend = it->second.asString();
        if (blend != "additive" && blend != "normal") {
            error = "blend must be \"additive\" or \"normal\"";
            return false;
        }
        c.additive = blend == "additive";
    }
    if (auto it = d.find("positionType"); it != d.end()) {
        std::string type = it->second.asString();
        if (type == "free") c.positionType = PositionType::FREE;
        else if (type == "relative") c.positionType = PositionType::RELATIVE;
        else if (type == "grouped") c.positionType = PositionType::GROUPED;
        else {
            error = "positionType must be \"free\", \"relative\" or \"grouped\"";
            return false;
        }
    }
    return true;
}

bool ParticleSystem::init() {
    Config config;
    config.totalParticles = 1;
    return initWithConfig(config);
}

namespace {

// Parsed particle files by full path: effects are made again and again, in
// frames of play, and a file is the same every time.
std::map<std::string, ParticleSystem::Config>& configCache() {
    static std::map<std::string, ParticleSystem::Config> cache;
    return cache;
}

}  // namespace

// Returns the cached settings, or null for a file that is missing or cannot be used. The pointer
// stays good as more files are added, because inserting into a std::map does not move its entries.
const ParticleSystem::Config* ParticleSystem::configOfFile(const std::string& file) {
    // A bad file is reported on first use only.
    static std::set<std::string> reported;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(file)) {
        if (reported.insert(file).second) log("ParticleSystem: %s: file not found", file.c_str());
        return nullptr;
    }
    // Keyed by full path, so different names that resolve to the same file share one entry.
    const std::string key = fu->fullPathForFilename(file);
    auto& cache = configCache();
    if (auto it = cache.find(key); it != cache.end()) return &it->second;
    Config config;
    std::string error;
    if (!parseConfig(fu->getValueMapFromFile(file), config, error)) {
        // The error is part of the key, so a file that later fails for another reason is logged
        // again. Failures are not cached and are parsed anew on each call.
        if (reported.insert(file + '\n' + error).second)
            log("ParticleSystem: %s: not a particle file (%s)", file.c_str(), error.c_str());
        return nullptr;
    }
    return &cache.emplace(key, std::move(config)).first->second;
}

bool ParticleSystem::preloadFile(const std::string& file) {
    const Config* config = configOfFile(file);
    if (!config) return false;
    const std::string& name = config->texture;
    // A name that is no file is passed over without failing, since loadTexture() may still find it
    // as a sprite frame.
    if (!name.empty() && FileUtils::getInstance()->isFileExist(name)) TextureCache::getInstance()->addImage(name);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    const Config* config = configOfFile(file);
    return config && initWithConfig(*config);
}

// Also serves to start over with new settings: live particles are dropped, the clocks return to
// zero and the picture is looked up again at the next draw.
bool ParticleSystem::initWithConfig(const Config& config) {
    if (config.totalParticles <= 0) return false;
    config_ = config;
    particles_.clear();
    // Only the memory reserved up front is limited to 4096; the list still grows to totalParticles
    // if that is larger.
    particles_.reserve(static_cast<size_t>(std::min(config_.totalParticles, 4096)));
    active_ = true;
    elapsed_ = emitCounter_ = 0;
    textureLoaded_ = false;
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::setTotalParticles(int total) {
    config_.totalParticles = std::max(total, 0);
    // Cuts from the end of the list, which is not the same as the youngest or oldest, because
    // update() fills gaps from the back.
    if (particles_.size() > static_cast<size_t>(config_.totalParticles)) particles_.resize(static_cast<size_t>(config_.totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // A null texture leaves no frame, and draw() then shows nothing.
    frame_ = texture ? SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())) : nullptr;
    // Marks the picture as settled, so that draw() does not replace it with the one named in the
    // settings.
    textureLoaded_ = true;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    // Only emission stops; particles already out live to their end.
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::addParticle() {
    const Config& c = config_;
    Particle p;
    // A variance larger than the life could make this negative. A particle with no time left is
    // dropped in the same update that added it.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * rand11());
    p.pos = Vec2(c.posVar.x * rand11(), c.posVar.y * rand11());
    switch (c.positionType) {
        // The emitter's place at birth, kept in a space that does not move with it: the world for
        // FREE, the parent for RELATIVE. GROUPED particles need none, as they follow the node.
        case PositionType::FREE: p.origin = getNodeToWorldTransform().apply(Vec2::ZERO); break;
        case PositionType::RELATIVE: p.origin = getNodeToParentTransform().apply(Vec2::ZERO); break;
        case PositionType::GROUPED: break;
    }
    Color4F start = vary(c.startColor, c.startColorVar);
    Color4F end = vary(c.endColor, c.endColorVar);
    // Divisor for the rates below; the minimum avoids dividing by zero for a particle with no
    // life.
    float life = std::max(p.timeToLive, 1e-6f);
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * rand11());
    if (c.endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * rand11());
        // Change per second: from 10 to 4 over 2 s is -3.
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVar * rand11();
    p.deltaRotation = (c.endSpin + c.endSpinVar * rand11() - p.rotation) / life;
    float angle = degToRad(c.angle + c.angleVar * rand11());
    float speed = c.speed + c.speedVar * rand11();
    // Angles run anticlockwise from the x axis, so 90 degrees sends particles along +y.
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const Config& c = config_;
    if (active_ && c.emissionRate > 0) {
        float interval = 1.0f / c.emissionRate;
        // No time is saved up while the emitter is full; otherwise a burst would follow as soon as
        // places came free.
        if (particles_.size() < static_cast<size_t>(c.totalParticles)) emitCounter_ += dt;
        // Several particles may be due in one frame, and the remainder carries over: at 50 per
        // second, a step of 0.05 s adds two and keeps 0.01 s.
        while (particles_.size() < static_cast<size_t>(c.totalParticles) && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the frame that passes the duration still emits.
        if (c.duration != DURATION_INFINITY && elapsed_ > c.duration) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle takes the dead one's place, which avoids shifting the list. i
            // stays put because the particle moved in has not been aged yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Positions are relative to the birth point, so this points straight away from it; the
        // tangential direction is the same vector turned 90 degrees anticlockwise.
        Vec2 radial = p.pos.normalized();
        Vec2 tangential(-radial.y, radial.x);
        // Velocity changes before position, so the new speed already counts in this step.
        p.dir += (c.gravity + radial * p.radialAccel + tangential * p.tangentialAccel) * dt;
        p.pos += p.dir * dt;
        // Not clamped here; draw() limits the channels once the tint is applied.
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (autoRemove_ && isFinished() && parent_) {
        // Done while the node is certain to exist, since the removal below can destroy it.
        unscheduleUpdate();
        removeFromParent();  // may release this node: nothing after it
    }
}

void ParticleSystem::loadTexture() {
    // Set before the search, so a missing picture is looked for and logged once rather than at
    // each draw.
    textureLoaded_ = true;
    const std::string& name = config_.texture;
    if (!name.empty()) {
        // A file of that name takes precedence over a sprite frame. If it exists but fails to
        // load, frames are not tried and dots are drawn.
        if (FileUtils::getInstance()->isFileExist(name)) {
            if (Texture2D* t = TextureCache::getInstance()->addImage(name)) {
                setTexture(t);
                return;
            }
        } else if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frame_ = f;
            return;
        }
        log("ParticleSystem: texture %s not found, drawing dots", name.c_str());
    }
    setTexture(dotTexture());
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform) {
    if (particles_.empty() || !renderer->isDrawing()) return;
    if (!textureLoaded_) loadTexture();
    if (!frame_) return;
    Vec2 uv[4];
    const Size& fs = frame_->getRect().size;
    frame_->texCoordsOf(Rect(Vec2::ZERO, fs), uv);
    AffineTransform toNode;
    // Takes birth points back into the node's present space. As transform then applies the node's
    // current place, the two cancel and particles stay behind when the emitter moves.
    if (config_.positionType == PositionType::FREE) toNode = getWorldToNodeTransform();
    else if (config_.positionType == PositionType::RELATIVE) toNode = getParentToNodeTransform();

    const float opacity = displayedOpacity_ / 255.0f;
    const Color4F tint(displayedColor_);
    quads_.clear();
    quads_.reserve(particles_.size());
    for (const Particle& p : particles_) {
        Vec2 centre = p.pos;
        if (config_.positionType != PositionType::GROUPED) centre += toNode.apply(p.origin);
        float half = p.size / 2;
        // Rotation is clockwise in degrees while the formula turns anticlockwise, hence the minus.
        float rad = -degToRad(p.rotation);
        // Half the size is folded in here, so corners are given as plus or minus 1. At size 10 and
        // rotation 90, corner (1, 1) lands at (5, -5): top right turns to bottom right.
        float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        auto corner = [&](float x, float y) {
            return transform.apply(Vec2(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs));
        };
        // Clamped before the cast, because converting a float outside the byte's range is
        // undefined. Node opacity scales alpha alone.
        Color4B colour(static_cast<unsigned char>(clampf(p.color.r * tint.r, 0, 1) * 255),
                       static_cast<unsigned char>(clampf(p.color.g * tint.g, 0, 1) * 255),
                       static_cast<unsigned char>(clampf(p.color.b * tint.b, 0, 1) * 255),
                       static_cast<unsigned char>(clampf(p.color.a * opacity, 0, 1) * 255));
        Quad q;
        Vec2 bl = corner(-1, -1), br = corner(1, -1), tl = corner(-1, 1), tr = corner(1, 1);
        // The texture corners come in the order top left, top right, bottom left, bottom right.
        q.tl = {tl.x, tl.y, uv[0].x, uv[0].y, colour};
        q.tr = {tr.x, tr.y, uv[1].x, uv[1].y, colour};
        q.bl = {bl.x, bl.y, uv[2].x, uv[2].y, colour};
        q.br = {br.x, br.y, uv[3].x, uv[3].y, colour};
        quads_.push_back(q);
    }
    BlendFunc blend = config_.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    renderer->drawQuads(frame_->getTexture(), getShaderProgram(), blend, quads_.data(), quads_.size());
}

}  // namespace engine
