#pragma once
#include <cstdint>

// The props a hero can collect (a prop node's id). The coin is worth points;
// the four items after it are what prize blocks and boss fights hand out.
enum PropId : int32_t {
    PROP_COIN = 30000,
    PROP_LIFE = 30001,
    PROP_BLOOD = 30002,
    PROP_SHELLS = 30003,
    PROP_INVINCIBLE = 30004,
};
inline constexpr int kPrizePropFirst = PROP_LIFE;
inline constexpr int kPrizePropCount = 4;

constexpr bool isPropId(int id) { return id >= PROP_COIN && id <= PROP_INVINCIBLE; }

// The prop's picture in the prop sheet; "" for any other id.
constexpr const char* propPictureName(int id) {
    constexpr const char* kNames[] = {"taozi.png", "laojundan.png", "julingguo.png", "sanweidan.png", "tiebixing.png"};
    return isPropId(id) ? kNames[id - PROP_COIN] : "";
}
