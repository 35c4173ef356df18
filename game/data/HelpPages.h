#pragma once
#include <string>

// The help's pages and their pictures: the help shows them, the asset check
// asks for every one.
class HelpPages {
public:
    static constexpr int kPageCount = 4;
    static constexpr const char* kSheet = "res/help.plist";
    static constexpr const char* kSheetImage = "res/help.png";
    // Every page's frame, and the hand that points at a control for a touch player.
    static constexpr const char* kBackground = "tip_bg.png";
    static constexpr const char* kHand = "tip_hand.png";

    // "tip_<page>.png".
    static std::string getPicture(int page) { return "tip_" + std::to_string(page) + ".png"; }
};
