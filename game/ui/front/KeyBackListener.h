#pragma once
#include <functional>

namespace engine {
class Node;
}

// A dialog that reacts to the device's Back key (every one of ours closes itself).
class KeyBackListener {
public:
    virtual ~KeyBackListener() = default;
    virtual void onKeyBackHandler() = 0;
};

// A layer that wants the Back key carries this tag and is a child of the
// running scene.
constexpr int kKeyBackTag = 1205879;

// The dialog the Back key goes to: the topmost child of the running scene that
// carries the tag and listens (the last in child order, so a prompt over the
// store wins over the store). nullptr when there is none.
KeyBackListener* findKeyBackListener();

// The Back-key routing of the screens: the topmost tagged dialog closes, or,
// when there is none, the screen's own Back action runs. Returns true when a
// dialog took the key.
bool routeKeyBack(const std::function<void()>& screenAction);
