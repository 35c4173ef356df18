/*
 * Supplies the named picture sizes that projectile tests hand to their entity fixture, so that
 * expected positions and collisions can be worked out from known numbers. Single pictures come
 * first, then the numbered frames of each animation.
 */
#pragma once
#include <string>
#include <vector>

#include "tests/world/EntityFixture.h"

// Frames of every projectile picture the tests use, with sizes to reason about.
inline std::vector<EntityTest::Frame> projectileFrames() {
    std::vector<EntityTest::Frame> f = {
        {"raybullet_0.png", 100, 40},       {"cloud_boom_0.png", 30, 30},  {"taishanglaojun_bullet.png", 40, 40},
        {"arrow_bullet.png", 30, 10},       {"stone_0.png", 20, 20},       {"kito_bullet.png", 40, 30},
        {"fountain_water.png", 40, 60},     {"inkbullet_0.png", 20, 20}};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        f.push_back({"wukongbullet_" + n + ".png", 40, 20});
        f.push_back({"xingzhebullet_" + n + ".png", 40, 20});
        f.push_back({"dashengbullet_" + n + ".png", 60, 30});
        f.push_back({"shell_0_" + n + ".png", 20, 20});
        f.push_back({"cloudbomb_boom_" + n + ".png", 50, 50});
        // The wave grows by 20 each way per frame: 40 x 80, 60 x 100, 80 x 120, then 100 x 140.
        f.push_back({"slashwave_" + n + ".png", 40 + 20 * i, 80 + 20 * i});
    }
    for (int i = 0; i < 5; ++i) f.push_back({"lightning_" + std::to_string(i) + ".png", 200, 50});
    for (int i = 0; i < 3; ++i) f.push_back({"shockwave_" + std::to_string(i) + ".png", 100, 200});
    return f;
}
