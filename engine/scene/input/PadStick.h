#pragma once

namespace engine {

// One axis of a gamepad stick played as a pair of pad buttons. The hysteresis
// (press beyond `press`, release only inside `release`) keeps a resting stick
// quiet. `state` is -1, 0 or 1; `key(code, down)` reports each change.
template <typename T, typename KeyFn>
void stepStickAxis(int& state, T value, T press, T release, int negativeKey, int positiveKey, KeyFn&& key) {
    int next = state;
    if (value <= -press) next = -1;
    else if (value >= press) next = 1;
    else if (value > -release && value < release) next = 0;
    if (next == state) return;
    if (state != 0) key(state < 0 ? negativeKey : positiveKey, false);
    if (next != 0) key(next < 0 ? negativeKey : positiveKey, true);
    state = next;
}

}  // namespace engine
