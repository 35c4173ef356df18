/*
 * Settles a finished reward ad: the outcome picks the toast, and a completed ad also adds the
 * gold. The save comes after addGolds so that it covers the new total.
 */
#include "game/platform/QZGameUtils.h"

#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/platform/PlatformHandler.h"

void QZGameUtils::rewardHandler(bool completed) {
    auto* texts = QZTextManager::getInstance();
    if (!completed) {
        PlatformHandler::showToast(texts->getStringByName("reward_failed"));
        return;
    }
    const std::string format = texts->getStringByName("view_ad_reward");
    PlatformHandler::showToast(QZTools::qzTruncateUtf8(QZTools::getFormattedString(format.c_str(), kRewardGold), 127));
    GameData* data = GameData::getInstance();
    data->addGolds(kRewardGold);
    data->saveData();
}
