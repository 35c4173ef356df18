#pragma once

// Whether the play screen's stick and buttons stay on screen while the player
// uses keys or a gamepad (by default they fade out and come back at the first
// touch). Kept in the settings store.
namespace touchcontrols {

constexpr const char* kAlwaysShownKey = "cloudstep_touch_controls_always";

bool isAlwaysShown();
void setAlwaysShown(bool always);

}  // namespace touchcontrols
