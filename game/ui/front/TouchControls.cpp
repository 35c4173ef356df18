/*
 * Keeps one flag in the settings store, false until it is first set; each change is flushed in the
 * background at once.
 */
#include "game/ui/front/TouchControls.h"

#include "engine/store/UserDefault.h"

namespace touchcontrols {

bool isAlwaysShown() { return engine::UserDefault::getInstance()->getBoolForKey(kAlwaysShownKey, false); }

void setAlwaysShown(bool always) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kAlwaysShownKey, always);
    store->flushInBackground();
}

}  // namespace touchcontrols
