/*
 * Builds a prop from its picture, sets its drag and gravity, and limits its life. The timer begun
 * by startMove and being taken by the hero both end in removeCallback, which asks the current
 * MapWorld to remove the prop.
 */
#include "game/world/MovingProp.h"


#include "engine/scene/Sprite.h"
#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/level/PropId.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

const char* MovingProp::getPictureName(int id) {
    return propPictureName(id);
}

MovingProp* MovingProp::create(int id) {
    return engine::makeAutoreleasedWith<MovingProp>([&](MovingProp* prop) { return prop->initWithType(id); });
}

bool MovingProp::initWithType(int id) {
    if (!ParabolaMoveEntity::init()) return false;
    propId_ = id;
    engine::Sprite* picture = engine::Sprite::create();
    entityart::showFrame(picture, getPictureName(id));
    addChild(picture);
    setHorAccler(-30);
    setVerAccler(-500);
    setContentSize(picture->getContentSize());
    return true;
}

void MovingProp::startMove(float horSpeed, float verSpeed) {
    ParabolaMoveEntity::startMove(horSpeed, verSpeed);
    // Runs on the prop itself, so removal with clean-up also ends the timer.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifeTime),
                                       engine::CallFunc::create([this] { removeCallback(); })));
}

void MovingProp::beGot(bool) { removeCallback(); }

void MovingProp::removeCallback() {
    // With no panel registered, nothing is removed.
    if (MapWorld* world = MapWorld::current()) world->removeProp(this);
}
