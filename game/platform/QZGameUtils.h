#pragma once

// What the game does with the outcome of a reward ad. Main thread only.
class QZGameUtils {
public:
    static constexpr int kRewardGold = 500;

    // Completed: a toast with the reward, 500 gold and a save. Otherwise only
    // the failure toast.
    static void rewardHandler(bool completed);
};
