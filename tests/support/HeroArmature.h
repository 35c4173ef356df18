#pragma once
#include <string>

// The hero's armature file for a skin ("hero_0" ... "hero_4"): every movement
// the hero plays, big and small, each looping, 110 high so that the armature
// keeps scale 1.
inline std::string heroArmatureJson(const std::string& name) {
    std::string movements;
    for (const char* m : {"normal", "walk", "wait", "jump", "fall", "swim", "attack", "hurted", "death"}) {
        for (const char* suffix : {"", "_small"}) {
            if (!movements.empty()) movements += ",";
            movements += std::string("{\"name\":\"") + m + suffix + "\",\"duration\":30,\"loop\":true}";
        }
    }
    return "{\"format\":\"cloudstep-armature\",\"version\":1,\"armatures\":[{\"name\":\"" + name +
           "\",\"boundingBox\":[-30,0,60,110],\"bones\":[{\"name\":\"body\"}],\"movements\":[" + movements + "]}]}";
}
